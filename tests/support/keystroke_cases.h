// SPDX-License-Identifier: GPL-3.0-or-later
// The keystroke handler's behaviour as a table of cases: start text with a
// caret mark, keys typed, and the expected text, styles, popup and message
// boxes. The same table runs against any text control through a
// KeystrokeFixture (the in-memory surface here, the Qt control for parity).
//
// Marks in texts: "|" the caret; "[" and "]" the two ends of a selection.
// Styles are compared in StyledText's form (support/styled_text.h).
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "assist/completion_list.h"
#include "editor/edit_surface.h"
#include "support/keyboard_driver.h"
#include "support/temp_dir.h"

namespace lumbrel::test {

struct KeystrokeCase {
  const char* name;  // a test name: letters and digits only
  const char* start = "|";
  const char* setup = "";  // typed first to reach the start popup state; its messages are dropped
  const char* keys = "";
  std::vector<std::optional<COLORREF>> colors = {};  // colour dialog answers; nullopt = Cancel
  const char* text = nullptr;                         // expected, with marks
  const char* styled = nullptr;                       // expected StyledText; nullptr: not checked
  std::optional<CharStyle> insertion = std::nullopt;  // expected style of what is typed next
  PopupMode mode = PM_NONE;
  const char* row = nullptr;  // expected selected row text (kNoRow: none); nullptr: not checked
  std::vector<std::string> messages = {};
  // The texts, with marks, that Undo gives pressed again and again after
  // the keys; when given, nothing is left to undo after the last.
  std::vector<std::string> undone = {};
};

inline constexpr const char* kNoRow = "(no row)";

// GoogleTest prints a case by its name.
void PrintTo(const KeystrokeCase& c, std::ostream* os);

// What a table run needs of a text control with its keystroke handler.
class KeystrokeFixture {
 public:
  virtual ~KeystrokeFixture() = default;
  virtual CEditSurface& Surface() = 0;
  virtual CCompletionListDlg& Popup() = 0;
  virtual PopupMode Mode() const = 0;
  virtual KeyboardDriver& Keyboard() = 0;
  // Message boxes shown since the last ClearMessages, in order.
  virtual std::vector<std::string> Messages() const = 0;
  virtual void ClearMessages() = 0;
  // Queues the answers to the colour dialogs shown from now on.
  virtual void AnswerColorDialogs(const std::vector<std::optional<COLORREF>>& answers) = 0;
  // Colour dialogs shown since the last AnswerColorDialogs.
  virtual int ColorDialogsShown() const = 0;
};

struct MarkedText {
  std::string text;
  Selection sel;
};
MarkedText ParseMarked(const std::string& marked);
std::string FormatMarked(const std::string& text, Selection sel);
// The surface's text and styles in StyledText's form.
std::string StyledForm(const CEditSurface& s);
std::string SelectedRowText(const CCompletionListDlg& popup);
const char* ModeName(PopupMode mode);

// Word lists and a directory of files for the tables, written once per
// process into a temporary directory.
//   tags:   "!--\tcomment" A BODY BR "TABLE\tテーブル" TD TR
//   params: ALINK # / BACKGROUND * / BGCOLOR # / HREF * / NAME - / TEXT #
//   files:  about.html Back.png index.html
std::string TestWordListDir();
std::string TestFilesDir();
// An empty tag list beside the same params, and an empty directory.
std::string NoTagsWordListDir();
std::string EmptyFilesDir();

// The main table: run with word lists from TestWordListDir, files from TestFilesDir.
const std::vector<KeystrokeCase>& KeystrokeCases();
// Completions with nothing to offer: NoTagsWordListDir, EmptyFilesDir.
const std::vector<KeystrokeCase>& EmptyListKeystrokeCases();

// Loads the start text, types setup then keys with the current directory at
// filesDir, and checks every expectation of the case (GoogleTest assertions).
void RunKeystrokeCase(KeystrokeFixture& f, const KeystrokeCase& c, const std::string& filesDir);

}  // namespace lumbrel::test
