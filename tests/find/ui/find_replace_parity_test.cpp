// SPDX-License-Identifier: GPL-3.0-or-later
// The find and replace table on the Qt text control: the same bytes,
// selections and messages as on the in-memory surface.
#include <gtest/gtest.h>

#include "editor/ui/html_edit.h"
#include "find/find_replace_cases.h"
#include "find/replace_undo_cases.h"
#include "insert/ui/dialog_checks.h"
#include "support/keystroke_cases.h"
#include "support/replace_all_reference.h"

namespace lumbrel {
namespace {

// Runs the shared find, replace and undo tables against the Qt text control, so a difference from
// the in-memory surface shows up as a failing row of the same name. A fixed dialog supplies each
// row's texts and flags, the state acts on the control, and the marked text and the collected
// messages are compared afterwards. The direct Replace All tests go without dialog and state.
struct FixedDialog : FindReplaceDialog {
  std::string find, replace;
  unsigned flags = 0;
  std::string GetFindString() const override { return find; }
  std::string GetReplaceString() const override { return replace; }
  unsigned GetFlags() const override { return flags; }
};

// Hands out its one member dialog whatever is asked, so the factory has to outlive the state that
// keeps the pointer.
struct OneDialog : FindDialogFactory {
  FixedDialog dialog;
  FindReplaceDialog* CreateFindDialog(FindDialogKind, const std::string&) override { return &dialog; }
};

class FindParity : public ::testing::TestWithParam<test::FindCase> {};

TEST_P(FindParity, OnHtmlEdit) {
  const test::FindCase& c = GetParam();
  const test::MarkedText start = test::ParseMarked(c.start);
  CHtmlEdit edit(nullptr, LUMBREL_DATA_DIR "/");
  edit.SetText(start.text);
  edit.SetSel(start.sel.start, start.sel.end);
  OneDialog factory;
  FindReplaceState state;
  state.OnEditReplace(edit, factory);
  factory.dialog.find = c.find;
  factory.dialog.replace = c.replace;
  // In place before the first press, since a message box can come up during any of them.
  test::MessageBoxAnswerer answerer;
  for (unsigned press : c.presses) {
    factory.dialog.flags = press;
    state.OnFindReplace(edit);
  }
  EXPECT_EQ(test::FormatMarked(edit.GetText(), edit.GetSel()), c.expected);
  EXPECT_EQ(answerer.Texts(), c.messages);
}

INSTANTIATE_TEST_SUITE_P(Cases, FindParity, ::testing::ValuesIn(test::FindCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FindParity, ReplacementIsNotUndoable) {
  CHtmlEdit edit(nullptr, LUMBREL_DATA_DIR "/");
  edit.SetText("abc");
  test::MessageBoxAnswerer answerer;
  ReplaceAll(edit, "b", "x", 0);
  // Called directly, a Replace All that finds a match shows no message.
  EXPECT_TRUE(answerer.seen.empty());
  ASSERT_EQ(edit.GetText(), "axc");
  edit.Undo();
  EXPECT_EQ(edit.GetText(), "axc");
  EXPECT_TRUE(edit.GetModify());
}

TEST(FindParity, OnePassReplaceAllEqualsReplacingMatchByMatch) {
  test::MessageBoxAnswerer answerer;
  const std::string d = test::ReplaceAllDiffersFromMatchByMatch(
      [] { return std::make_unique<CHtmlEdit>(nullptr, LUMBREL_DATA_DIR "/"); }, 400, 5);
  EXPECT_EQ(d, "");
}

class ReplaceUndoParity : public ::testing::TestWithParam<test::ReplaceUndoCase> {};

TEST_P(ReplaceUndoParity, OnHtmlEdit) {
  // The control starts empty; the shared routine types the row's text and so builds the undo
  // history.
  CHtmlEdit edit(nullptr, LUMBREL_DATA_DIR "/");
  test::RunReplaceUndo(edit, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Cases, ReplaceUndoParity, ::testing::ValuesIn(test::ReplaceUndoCases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lumbrel
