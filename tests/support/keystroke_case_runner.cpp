// SPDX-License-Identifier: GPL-3.0-or-later
// The table runner, apart from the table's helpers so that programs without
// GoogleTest (the benchmarks) can use those.
#include <gtest/gtest.h>

#include "support/keystroke_cases.h"
#include "support/styled_text.h"

namespace lumbrel::test {

// Plays one table row against whatever control the fixture wraps. Text and selection are loaded
// directly, the popup state is reached by typing the setup, and after the keys the results are
// read back from the surface, the popup and the fixture's logs. The Undo presses come last because
// they change the text and styles that the earlier checks read.
void RunKeystrokeCase(KeystrokeFixture& f, const KeystrokeCase& c, const std::string& filesDir) {
  ScopedCurrentDir cwd(filesDir);
  CEditSurface& s = f.Surface();
  const MarkedText start = ParseMarked(c.start);
  s.SetText(start.text);
  s.SetSel(start.sel.start, start.sel.end);
  f.Keyboard().Type(c.setup);
  f.ClearMessages();
  // Queued after the setup keys, so the dialog count checked below covers the keys under test
  // alone.
  f.AnswerColorDialogs(c.colors);

  f.Keyboard().Type(c.keys);

  // ASSERT leaves the function on a null text; with EXPECT the next line would compare a
  // std::string with a null pointer.
  ASSERT_NE(c.text, nullptr) << "a case must give the expected text";
  EXPECT_EQ(FormatMarked(s.GetText(), s.GetSel()), c.text);
  if (c.styled) {
    EXPECT_EQ(StyledText(s), c.styled);
  }
  if (c.insertion) {
    EXPECT_EQ(s.GetInsertionStyle(), *c.insertion) << "style of what is typed next";
  }
  EXPECT_STREQ(ModeName(f.Mode()), ModeName(c.mode));
  EXPECT_EQ(f.Popup().IsShown(), c.mode != PM_NONE) << "the popup is shown exactly when a mode is set";
  if (c.row) {
    EXPECT_EQ(SelectedRowText(f.Popup()), c.row);
  }
  EXPECT_EQ(f.Messages(), c.messages);
  EXPECT_EQ(f.ColorDialogsShown(), static_cast<int>(c.colors.size())) << "colour dialogs shown";
  for (std::size_t i = 0; i < c.undone.size(); ++i) {
    f.Keyboard().Type("{Undo}");
    EXPECT_EQ(FormatMarked(s.GetText(), s.GetSel()), c.undone[i]) << "after Undo " << i + 1;
  }
  if (!c.undone.empty()) {
    EXPECT_FALSE(s.CanUndo()) << "undo steps beyond those listed";
  }
}

}  // namespace lumbrel::test
