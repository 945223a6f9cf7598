// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/keyboard_driver.h"

#include <optional>
#include <sstream>
#include <stdexcept>

#include "editor/edit_surface.h"
#include "editor/virtual_keys.h"

namespace lumbrel::test {

namespace {

// Turns a test script such as "ab{Enter}{Click 5}" into a list of Key values and carries out
// editing commands on a surface. ParseKeys reads plain text through DecodeUtf8 and VirtualKeyFor,
// and looks up a name in braces first as a mouse action, then among the commands and the named
// keys. A name found in none of them throws, so a misspelt script fails. RunCommand takes the
// command of a Key and calls the matching surface method.
struct NamedKey {
  const char* name;
  Key key;
};

// The second number is the character the key sends, or -1 for a key that sends none.
constexpr NamedKey kNamedKeys[] = {
    {"Enter", {VK_RETURN, 13}}, {"BS", {VK_BACK, 8}},     {"Del", {VK_DELETE, -1}},
    {"Esc", {VK_ESCAPE, 27}},   {"Left", {VK_LEFT, -1}},  {"Right", {VK_RIGHT, -1}},
    {"Up", {VK_UP, -1}},        {"Down", {VK_DOWN, -1}},  {"Home", {VK_HOME, -1}},
    {"End", {VK_END, -1}},      {"Tab", {VK_TAB, 9}},     {"Space", {VK_SPACE, 32}},
};

// The key-down code a US keyboard sends for a printable ASCII character.
int VirtualKeyFor(int c) {
  // Letter keys use the upper-case code: 'a' (97) gives 65.
  if (c >= 'a' && c <= 'z') return c - 32;
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ') return c;
  if (c < 0x80) return 0xBA;  // some OEM punctuation key; the handlers ignore it
  return 0xE5;                // text from an input method
}

// Decodes one UTF-8 sequence at s[i]; invalid bytes come through one by one.
int DecodeUtf8(const std::string& s, std::size_t& i) {
  const unsigned char c = s[i];
  int n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
  // A stray continuation byte, or a sequence cut off by the end of the string, is passed on as one
  // byte, so i moves forward in each case.
  if (n == 1 || i + n > s.size()) {
    ++i;
    return c;
  }
  // The mask keeps the payload bits of the lead byte. For E3 81 82, n is 3 and the mask 0x0F,
  // giving 3, then 193, then 0x3042.
  int cp = c & (0x3F >> (n - 1));
  for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  i += n;
  return cp;
}

struct CommandName {
  const char* name;
  Key::Command command;
};

constexpr CommandName kCommandNames[] = {
    {"Copy", Key::Command::Copy},
    {"Cut", Key::Command::Cut},
    {"Paste", Key::Command::Paste},
    {"Undo", Key::Command::Undo},
};

struct MouseName {
  const char* name;
  Key::Mouse mouse;
  int positions;
};

constexpr MouseName kMouseNames[] = {
    {"Click", Key::Mouse::Click, 1},
    {"DoubleClick", Key::Mouse::DoubleClick, 1},
    {"Drag", Key::Mouse::Drag, 2},
};

// "{Click 5}" and the like; nullopt for a key name.
std::optional<Key> ParseMouse(const std::string& name) {
  std::istringstream in(name);
  std::string word;
  in >> word;
  for (const MouseName& m : kMouseNames) {
    if (word != m.name) continue;
    Key k;
    k.mouse = m.mouse;
    in >> k.at;
    // A click has one position, so both ends are the same; a drag overwrites the second.
    k.to = k.at;
    if (m.positions == 2) in >> k.to;
    // Reading a number at the very end of the name sets eof but not fail, so only a missing or
    // malformed position throws.
    if (in.fail()) throw std::invalid_argument("mouse action without positions: {" + name + "}");
    return k;
  }
  return std::nullopt;
}

}  // namespace

void RunCommand(CEditSurface& surface, Key::Command command) {
  switch (command) {
    case Key::Command::Copy:
      surface.Copy();
      break;
    case Key::Command::Cut:
      surface.Cut();
      break;
    case Key::Command::Paste:
      surface.Paste();
      break;
    case Key::Command::Undo:
      surface.Undo();
      break;
    case Key::Command::None:
      break;
  }
}

std::vector<Key> ParseKeys(const std::string& script) {
  std::vector<Key> keys;
  for (std::size_t i = 0; i < script.size();) {
    if (script[i] == '{') {
      // Must come before the search for '}', since "{{" is a literal brace and has no closing one.
      if (i + 1 < script.size() && script[i + 1] == '{') {
        keys.push_back({VirtualKeyFor('{'), '{'});
        i += 2;
        continue;
      }
      const std::size_t close = script.find('}', i);
      if (close == std::string::npos) throw std::invalid_argument("unclosed key name in: " + script);
      const std::string name = script.substr(i + 1, close - i - 1);
      if (const std::optional<Key> mouse = ParseMouse(name)) {
        keys.push_back(*mouse);
        i = close + 1;
        continue;
      }
      bool found = false;
      for (const CommandName& c : kCommandNames)
        if (name == c.name) {
          Key k;
          k.command = c.command;
          keys.push_back(k);
          found = true;
        }
      for (const auto& nk : kNamedKeys)
        if (name == nk.name) {
          keys.push_back(nk.key);
          found = true;
        }
      if (!found) throw std::invalid_argument("unknown key {" + name + "}");
      i = close + 1;
      continue;
    }
    const int cp = DecodeUtf8(script, i);
    // A newline in the script counts as Enter and sends 13, as {Enter} does.
    keys.push_back({cp == '\n' ? VK_RETURN : VirtualKeyFor(cp), cp == '\n' ? 13 : cp});
  }
  return keys;
}

}  // namespace lumbrel::test
