// SPDX-License-Identifier: GPL-3.0-or-later
#include "find/find_replace.h"

#include <gtest/gtest.h>

#include "editor/memory_surface.h"
#include "find/find_replace_cases.h"
#include "find/replace_undo_cases.h"
#include "support/keystroke_cases.h"
#include "support/replace_all_reference.h"

namespace lumbrel {
namespace {

using test::FindCase;

// A dialog whose texts and flags the test sets before each notification.
struct FakeDialog : FindReplaceDialog {
  std::string find, replace;
  unsigned flags = 0;
  std::string GetFindString() const override { return find; }
  std::string GetReplaceString() const override { return replace; }
  unsigned GetFlags() const override { return flags; }
};

// Remembers each request and owns the dialogs it hands out. The state gets a plain pointer; the
// unique_ptr keeps the dialog at one address when the vector grows, and alive after the state has
// let go of it.
struct FakeFactory : FindDialogFactory {
  struct Made {
    FindDialogKind kind;
    std::string findText;
  };
  std::vector<Made> made;
  std::vector<std::unique_ptr<FakeDialog>> dialogs;
  bool fail = false;
  FindReplaceDialog* CreateFindDialog(FindDialogKind kind, const std::string& findText) override {
    // Recorded before the failure check, so a request that yields no dialog still counts in made.
    made.push_back({kind, findText});
    if (fail) return nullptr;
    dialogs.push_back(std::make_unique<FakeDialog>());
    dialogs.back()->find = findText;
    return dialogs.back().get();
  }
};

class FindTable : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindTable, OnMemorySurface) {
  const FindCase& c = GetParam();
  const test::MarkedText start = test::ParseMarked(c.start);
  MemorySurface s(start.text);
  s.SetSel(start.sel.start, start.sel.end);
  FakeFactory factory;
  FindReplaceState state;
  // Whatever find text the opening brings is replaced below by the row's own. The state asks the
  // dialog for texts and flags at each notification, so setting them after opening is enough.
  state.OnEditReplace(s, factory);
  ASSERT_NE(state.m_pFindDialog, nullptr);
  auto& dlg = *factory.dialogs.back();
  dlg.find = c.find;
  dlg.replace = c.replace;
  // One state and one surface serve all presses of a row, so each press starts from the selection
  // the last one left. In NextTwiceWalksForward the first press selects byte 0 of a.a.a and the
  // second goes on to byte 2, giving a.[a].a.
  for (unsigned press : c.presses) {
    dlg.flags = press;
    EXPECT_EQ(state.OnFindReplace(s), 1);
  }
  EXPECT_EQ(test::FormatMarked(s.GetText(), s.GetSel()), c.expected);
  EXPECT_EQ(s.messages, c.messages);
  // No row sends FR_DIALOGTERM, so the dialog must still be open, even after a search that found
  // nothing.
  EXPECT_TRUE(state.m_bFindDialogOpen);
}

// The case name becomes part of the test name, so googletest needs it unique within the table and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, FindTable, ::testing::ValuesIn(test::FindCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FindReplaceState, OneDialogPerViewUntilClosed) {
  MemorySurface s("abc abc");
  s.SetSel(0, 3);
  FakeFactory factory;
  FindReplaceState state;
  state.OnEditFind(s, factory);
  ASSERT_EQ(factory.made.size(), 1u);
  EXPECT_EQ(factory.made[0].kind, FindDialogKind::Find);
  EXPECT_EQ(factory.made[0].findText, "abc");
  EXPECT_TRUE(state.m_bFindDialogOpen);

  // Neither kind of command opens a second dialog.
  state.OnEditReplace(s, factory);
  state.OnEditFind(s, factory);
  EXPECT_EQ(factory.made.size(), 1u);

  // Closing drops the dialog and ignores any other bit of the same notification.
  factory.dialogs[0]->flags = FR_DIALOGTERM | FR_REPLACEALL;
  // With abc as the find text, a Replace All that slipped through would turn the text into Q Q and
  // fail the check below.
  factory.dialogs[0]->replace = "Q";
  EXPECT_EQ(state.OnFindReplace(s), 1);
  EXPECT_FALSE(state.m_bFindDialogOpen);
  EXPECT_EQ(state.m_pFindDialog, nullptr);
  EXPECT_EQ(s.GetText(), "abc abc");

  // The next command opens a new dialog with the then current selection.
  s.SetSel(4, 6);
  state.OnEditReplace(s, factory);
  ASSERT_EQ(factory.made.size(), 2u);
  EXPECT_EQ(factory.made[1].kind, FindDialogKind::Replace);
  // Bytes 4 and 5 of the text, the end of the selection being exclusive. A find text kept from the
  // first dialog would be abc.
  EXPECT_EQ(factory.made[1].findText, "ab");
  EXPECT_EQ(state.m_pFindDialog, factory.dialogs[1].get());
}

// A notification with no dialog open returns 1 like a handled one, and must touch neither text nor
// messages.
TEST(FindReplaceState, NotificationWithoutDialogDoesNothing) {
  MemorySurface s("abc");
  FindReplaceState state;
  EXPECT_EQ(state.OnFindReplace(s), 1);
  EXPECT_EQ(s.GetText(), "abc");
  EXPECT_TRUE(s.messages.empty());
}

// A dialog that could not be made must not leave the view believing one is
// open, or Find would never work again in that view.
TEST(FindReplaceState, FailedDialogLeavesFindUsable) {
  MemorySurface s("abc");
  FakeFactory factory;
  factory.fail = true;
  FindReplaceState state;
  state.OnEditFind(s, factory);
  EXPECT_FALSE(state.m_bFindDialogOpen);
  factory.fail = false;
  state.OnEditFind(s, factory);
  EXPECT_EQ(factory.made.size(), 2u);
  EXPECT_TRUE(state.m_bFindDialogOpen);
}

TEST(FindReplaceState, SelectionIsCutToTheDialogBuffer) {
  std::string longSel;
  for (int i = 0; i < 50; ++i) longSel += "あ";  // 150 bytes
  MemorySurface s(longSel);
  s.SetSel(0, -1);
  FakeFactory factory;
  FindReplaceState state;
  state.OnEditFind(s, factory);
  ASSERT_EQ(factory.made.size(), 1u);
  // Each あ takes three bytes in UTF-8: 42 of them make 126, and a 43rd would reach 129, past the
  // limit of 127.
  EXPECT_EQ(factory.made[0].findText, longSel.substr(0, 42 * 3));
}

// The result may end short of the limit, as a character that crosses it goes whole. 125 letters
// and a four-byte character make 129 bytes, so 125 remain; after 123 letters the character ends
// exactly at 127 and only the x goes.
TEST(CutAtCharBoundary, NeverSplitsACharacter) {
  const std::string a127(127, 'a');
  const std::string ja43 = [] {
    std::string t;
    for (int i = 0; i < 43; ++i) t += "あ";
    return t;
  }();
  struct Case {
    std::string in;
    std::size_t expectedBytes;
  } cases[] = {
      {"", 0},
      {"abc", 3},
      {a127, 127},
      {a127 + "b", 127},
      {ja43, 126},                          // 129 bytes: the 43rd character does not fit
      {"a" + ja43, 127},                    // 1 + 42 x 3 fits exactly
      {std::string(125, 'a') + "😀", 125},  // a four-byte character over the edge
      {std::string(123, 'a') + "😀x", 127},
  };
  for (const Case& c : cases) {
    const std::string out = CutAtCharBoundary(c.in, kFindTextMaxBytes);
    EXPECT_EQ(out, c.in.substr(0, c.expectedBytes)) << c.in.size() << " bytes in";
  }
}

// FitEdit gets only the text before and after an edit, so the insertion has to follow from
// comparing the two. PasteInMiddleKeepsTail grows 125 bytes to 128: PQR loses its R, the tail
// stays, and the caret stands after PQ at 3. In ReplacedSelection the q is gone and one byte is
// free, too little for あ, so nothing is inserted. Among equal letters the new one counts as the
// last, hence caret 127.
TEST(FitEdit, KeepsWhatFitsOfTheInsertion) {
  const std::string a126(126, 'a');
  struct Case {
    const char* name;
    std::string before, after;
    std::string text;
    std::size_t caret;
  } cases[] = {
      {"FitsWhole", "ab", "aXb", "aXb", 3},
      {"TypedPastTheEnd", std::string(127, 'a'), std::string(127, 'a') + "b", std::string(127, 'a'), 127},
      {"PasteInMiddleKeepsTail", "x" + std::string(124, 'a'), "xPQR" + std::string(124, 'a'),
       "xPQ" + std::string(124, 'a'), 3},
      {"FullFieldTakesNothing", "x" + a126, "xPQR" + a126, "x" + a126, 1},
      {"MultibyteNotSplit", a126, a126 + "あ", a126, 126},
      {"SameByteBeforeAndAfter", a126, "a" + a126, std::string(127, 'a'), 127},
      {"ReplacedSelection", "q" + a126, "あいう" + a126, "" + a126, 0},
  };
  for (const Case& c : cases) {
    const FittedEdit r = FitEdit(c.before, c.after, kFindTextMaxBytes);
    EXPECT_EQ(r.text, c.text) << c.name;
    EXPECT_EQ(r.caret, c.caret) << c.name;
    EXPECT_LE(r.text.size(), kFindTextMaxBytes) << c.name;
  }
}

// Whole words next to the replacement, empty replacements, case, multibyte
// characters, styles and text limits: one pass gives what replacing match by
// match gives.
TEST(ReplaceAll, OnePassEqualsReplacingMatchByMatch) {
  // The lambda supplies the surfaces, so the same comparison can run on another kind. An empty
  // result means both ways agreed; any other text is printed by the failed check.
  const std::string d = test::ReplaceAllDiffersFromMatchByMatch([] { return std::make_unique<MemorySurface>(); }, 4000, 3);
  EXPECT_EQ(d, "");
}

TEST(ReplaceAll, IsNotUndoable) {
  MemorySurface s("abc");
  ReplaceAll(s, "b", "x", 0);
  ASSERT_EQ(s.GetText(), "axc");
  s.Undo();
  EXPECT_EQ(s.GetText(), "axc");
  // The text still differs from abc after the Undo, so it must go on counting as modified.
  EXPECT_TRUE(s.GetModify());
}

class ReplaceUndo : public ::testing::TestWithParam<test::ReplaceUndoCase> {};

TEST_P(ReplaceUndo, OnMemorySurface) {
  // Starts empty because the shared routine types the text itself, which creates the undo steps
  // the replacement has to discard.
  MemorySurface s;
  test::RunReplaceUndo(s, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Cases, ReplaceUndo, ::testing::ValuesIn(test::ReplaceUndoCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A replacement takes the style of the first byte it replaces.
TEST(ReplaceAll, ReplacementTakesStyleOfReplacedText) {
  MemorySurface s("<B>x");
  s.SetSel(0, 3);
  // Only the three bytes of the tag get the style, so the result shows both that the replacement
  // takes it over and that the x after it keeps its own.
  s.SetSelectionStyle(STYLE_TAG);
  ReplaceAll(s, "<B>", "<I>", FR_MATCHCASE);
  EXPECT_EQ(test::StyledForm(s), "{TAG}<I>{TEXT}x");
}

}  // namespace
}  // namespace lumbrel
