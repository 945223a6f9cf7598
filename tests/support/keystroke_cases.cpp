// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/keystroke_cases.h"

#include <filesystem>
#include <stdexcept>

#include "support/styled_text.h"

namespace lumbrel::test {

namespace fs = std::filesystem;

// Translates between marked strings and text with a selection, turns popup state into comparable
// strings, and supplies the directories the tables run against. ParseMarked prepares a row's
// start, and FormatMarked puts marks back into the result so that a failure shows text and caret
// together. The directory functions all go through Tree, so the first call to one of them writes
// the files.
MarkedText ParseMarked(const std::string& marked) {
  MarkedText m;
  std::optional<Position> caret, start, end;
  for (char c : marked) {
    // Marks are not copied, so positions are byte offsets in the unmarked text: "ab[c]" gives 2
    // and 3.
    const auto here = static_cast<Position>(m.text.size());
    if (c == '|')
      caret = here;
    else if (c == '[')
      start = here;
    else if (c == ']')
      end = here;
    else
      m.text += c;
  }
  if (start && end) {
    m.sel = {*start, *end};
  } else if (caret) {
    m.sel = {*caret, *caret};
  } else {
    throw std::invalid_argument("no caret mark in: " + marked);
  }
  return m;
}

std::string FormatMarked(const std::string& text, Selection sel) {
  std::string out = text;
  if (sel.start == sel.end) return out.insert(sel.start, "|");
  // The end mark goes in first, since inserting at start would shift it: "abcd" with 1 to 3
  // becomes "abc]d", then "a[bc]d".
  out.insert(sel.end, "]");
  return out.insert(sel.start, "[");
}

std::string StyledForm(const CEditSurface& s) { return StyledText(s); }

std::string SelectedRowText(const CCompletionListDlg& popup) {
  const int row = popup.GetCurSel();
  if (row < 0 || row >= popup.GetCount()) return kNoRow;
  return popup.GetRowText(row);
}

const char* ModeName(PopupMode mode) {
  switch (mode) {
    case PM_NONE: return "PM_NONE";
    case PM_TAGS: return "PM_TAGS";
    case PM_ATTRS: return "PM_ATTRS";
    case PM_FILES: return "PM_FILES";
  }
  return "PM_?";
}

namespace {

void Fill(const TempDir& t) {
  const std::string params =
      "ALINK\t#\r\nBACKGROUND\t*\r\nBGCOLOR\t#\r\nHREF\t*\r\nNAME\t-\r\nTEXT\t#\r\n";
  for (const char* dir : {"words", "notags", "files", "files/sub", "nofiles"})
    fs::create_directories(t.Path() / dir);
  t.Write("words/tag.dat", "!--\tcomment\r\nA\r\nBODY\r\nBR\r\nTABLE\tテーブル\r\nTD\r\nTR\r\n");
  t.Write("words/param.dat", params);
  t.Write("notags/tag.dat", "");
  t.Write("notags/param.dat", params);
  for (const char* name : {"about.html", "Back.png", "index.html"})
    t.Write(std::string("files/") + name, "x");
}

// One temporary tree per process.
const TempDir& Tree() {
  static const TempDir tree;
  // A static initialiser runs once, so the comma expression fills the tree on the first call,
  // before a path is handed out.
  static const bool filled = (Fill(tree), true);
  (void)filled;
  return tree;
}

std::string Dir(const char* name) { return Tree().Prefix() + name + "/"; }

}  // namespace

void PrintTo(const KeystrokeCase& c, std::ostream* os) { *os << c.name; }

std::string TestWordListDir() { return Dir("words"); }
std::string TestFilesDir() { return Dir("files"); }
std::string NoTagsWordListDir() { return Dir("notags"); }
std::string EmptyFilesDir() { return Dir("nofiles"); }

}  // namespace lumbrel::test
