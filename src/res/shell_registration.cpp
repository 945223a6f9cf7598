// SPDX-License-Identifier: GPL-3.0-or-later
#include "res/shell_registration.h"

#include <optional>
#include <vector>

#include "res/command_table.h"

namespace lumbrel {

namespace {

// Builds desktop entries and merges an entry's id into the contents of mimeapps.list, working on
// strings alone without touching a file. DesktopEntry and InstalledDesktopEntry both begin with
// EntryOpening, which passes the program's path through QuoteExecArgument, and then append their
// own closing keys. AddMimeAssociation splits its input into lines, looks at the removed group
// before the added one, and either returns the input as it came or joins the changed lines again.
constexpr std::string_view kAddedGroup = "[Added Associations]";
constexpr std::string_view kRemovedGroup = "[Removed Associations]";

// The '\r' is dropped only at the back, where splitting a CRLF file at '\n' leaves it.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// A final newline makes no extra empty line: "a\nb\n" gives "a" and "b". Blank lines in between
// are kept as empty strings, so JoinLines can put them back.
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const auto lf = text.find('\n');
    lines.emplace_back(text.substr(0, lf));
    if (lf == std::string_view::npos) break;
    text.remove_prefix(lf + 1);
  }
  return lines;
}

// Ends every line with a newline, so text that lacked a final one gains it.
std::string JoinLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

bool IsGroupHeader(std::string_view line) { return Trim(line).starts_with('['); }

// An absent key gives nullopt, but "text/html=" gives an empty value. The result is a view into
// line, which must stay alive and unchanged while it is used.
std::optional<std::string_view> ValueOfKey(std::string_view line, std::string_view key) {
  const auto eq = line.find('=');
  if (eq == std::string_view::npos || Trim(line.substr(0, eq)) != key) return std::nullopt;
  return Trim(line.substr(eq + 1));
}

// Compares whole items, so an id that is merely part of a longer one doesn't match. A closing ';'
// leaves nothing behind it and ends the loop.
bool ListHas(std::string_view list, std::string_view item) {
  while (!list.empty()) {
    const auto semi = list.find(';');
    if (Trim(list.substr(0, semi)) == item) return true;
    if (semi == std::string_view::npos) break;
    list.remove_prefix(semi + 1);
  }
  return false;
}

// [first, end) of the lines of a group, header excluded; nullopt if absent.
std::optional<std::pair<size_t, size_t>> FindGroup(const std::vector<std::string>& lines,
                                                   std::string_view header) {
  // Takes the first matching header. With it at index 4 and the next header at 7, the result is
  // {5, 7}; an empty group gives two equal numbers.
  for (size_t i = 0; i < lines.size(); ++i) {
    if (Trim(lines[i]) != header) continue;
    size_t end = i + 1;
    while (end < lines.size() && !IsGroupHeader(lines[end])) ++end;
    return std::pair{i + 1, end};
  }
  return std::nullopt;
}

}  // namespace

std::string DesktopFileId() { return DocString(DocField::RegTypeId) + ".desktop"; }

std::string DesktopIconName() { return DocString(DocField::RegTypeId); }

std::string QuoteExecArgument(std::string_view arg) {
  std::string out = "\"";
  for (char c : arg) {
    switch (c) {
      // Escaped inside the quotes, then the backslash escaped as a string.
      case '"':
      case '`':
      case '$':
        // Writes two backslashes, so "$" comes out as "\\$": reading the string value leaves "\$",
        // and undoing the quotes leaves "$".
        out += "\\\\";
        out += c;
        break;
      case '\\':
        // Writes four backslashes for one: doubled for the quotes, then each of those doubled for
        // the string value.
        out += "\\\\\\\\";
        break;
      case '%':
        // A single '%' would start a field code such as %f.
        out += "%%";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
  out += '"';
  return out;
}

namespace {

// Each line ends in a newline, so callers can append further keys directly.
std::string EntryOpening(std::string_view programPath, std::string_view icon) {
  const std::string name(*LoadString(IDR_MAINFRAME));
  const std::string typeName = DocString(DocField::RegTypeName);
  std::string s;
  s += "[Desktop Entry]\n";
  s += "Type=Application\n";
  s += "Version=1.0\n";
  s += "Name=" + name + "\n";
  s += "GenericName=" + typeName + "\n";
  // %f stays outside the quoting, which would double its '%' and stop the launcher from putting
  // the file there.
  s += "Exec=" + QuoteExecArgument(programPath) + " %f\n";
  s += "Icon=" + std::string(icon) + "\n";
  s += "MimeType=" + std::string(kHtmlMimeType) + ";\n";
  s += "Terminal=false\n";
  return s;
}

}  // namespace

std::string DesktopEntry(std::string_view programPath) {
  // A handler for the file type, not an entry of the application menus.
  return EntryOpening(programPath, DesktopIconName()) + "NoDisplay=true\n";
}

std::string InstalledDesktopEntry(std::string_view programPath) {
  // What a search of the application menus finds it by, in English and Japanese.
  return EntryOpening(programPath, kInstalledIconName) +
         "Categories=Development;WebDevelopment;Utility;TextEditor;\n"
         "Keywords=HTML;editor;web page;tag;source;\n"
         "Keywords[ja]=HTML;エディタ;ホームページ;ウェブページ;タグ;ソース;\n";
}

std::string AddMimeAssociation(std::string_view mimeapps, std::string_view mime,
                               std::string_view desktopId) {
  std::vector<std::string> lines = SplitLines(mimeapps);
  // Comes first so that the user's removal wins, even over adding a new group.
  if (auto removed = FindGroup(lines, kRemovedGroup)) {
    for (size_t i = removed->first; i < removed->second; ++i)
      if (auto v = ValueOfKey(lines[i], mime); v && ListHas(*v, desktopId)) return std::string(mimeapps);
  }
  const std::string entry = std::string(desktopId) + ";";
  if (auto added = FindGroup(lines, kAddedGroup)) {
    // Starts at the header's own line, so in a group without keys the new line goes right below
    // the header.
    size_t lastKey = added->first - 1;
    for (size_t i = added->first; i < added->second; ++i) {
      // Remembers the last line that isn't blank, which keeps the new key above the blank lines
      // before the next group.
      if (!Trim(lines[i]).empty()) lastKey = i;
      auto v = ValueOfKey(lines[i], mime);
      if (!v) continue;
      if (ListHas(*v, desktopId)) return std::string(mimeapps);
      std::string line = lines[i];
      // Without this, a trailing blank or '\r' would hide a closing ';' from the test below and
      // end up in the middle of the list.
      while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
        line.pop_back();
      // "text/html=a.desktop" needs a ';' before the new id; an empty value or one already ending
      // in ';' doesn't.
      if (!v->empty() && !line.ends_with(';')) line += ';';
      lines[i] = line + entry;
      return JoinLines(lines);
    }
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(lastKey + 1), std::string(mime) + "=" + entry);
  } else {
    // Sets the new group off with a blank line, unless the text is empty or ends in one already.
    if (!lines.empty() && !Trim(lines.back()).empty()) lines.emplace_back();
    lines.emplace_back(kAddedGroup);
    lines.push_back(std::string(mime) + "=" + entry);
  }
  return JoinLines(lines);
}

}  // namespace lumbrel
