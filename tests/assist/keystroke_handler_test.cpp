// SPDX-License-Identifier: GPL-3.0-or-later
#include "assist/keystroke_handler.h"

#include <gtest/gtest.h>

#include "support/keystroke_cases.h"
#include "support/memory_keyboard.h"

namespace lumbrel::test {
namespace {

// Types keys into a handler on an in-memory surface and checks the text, selection and popup that
// result. The two parameterized suites run shared case tables through RunKeystrokeCase, while the
// single tests build their own MemoryKeystrokeRig and drive it step by step. Keys go in through
// the rig's keyboard, and the outcome is read back from its surface, popup and handler, with "|"
// marking the caret in expected texts. An Enter posted by the popup takes effect only once
// DeliverPosted runs.
class KeystrokeTable : public ::testing::TestWithParam<KeystrokeCase> {};

TEST_P(KeystrokeTable, OnMemorySurface) {
  MemoryKeystrokeRig rig;
  RunKeystrokeCase(rig, GetParam(), TestFilesDir());
}

// The case name becomes part of the test name, so gtest needs it unique within the table and made
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Keys, KeystrokeTable, ::testing::ValuesIn(KeystrokeCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Runs its own case table with a different word list directory and files directory, both passed
// explicitly because the rig and the case runner each take one.
class EmptyListKeystrokeTable : public ::testing::TestWithParam<KeystrokeCase> {};

TEST_P(EmptyListKeystrokeTable, OnMemorySurface) {
  MemoryKeystrokeRig rig(NoTagsWordListDir());
  RunKeystrokeCase(rig, GetParam(), EmptyFilesDir());
}

INSTANTIATE_TEST_SUITE_P(Keys, EmptyListKeystrokeTable,
                         ::testing::ValuesIn(EmptyListKeystrokeCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Loads a start text with marks into the rig.
void Load(MemoryKeystrokeRig& rig, const std::string& marked) {
  // The marks are stripped before the text is set, and the selection comes last because its
  // positions count into the stripped text.
  const MarkedText m = ParseMarked(marked);
  rig.surface.SetText(m.text);
  rig.surface.SetSel(m.sel.start, m.sel.end);
}

// Matches the whole row text and returns the first hit, or -1 when no row has it.
int RowOf(const CCompletionListDlg& popup, const std::string& text) {
  for (int i = 0; i < popup.GetCount(); ++i)
    if (popup.GetRowText(i) == text) return i;
  return -1;
}

// The list opens below the caret as it is after typing; the file list then
// takes the place of the attribute list without moving.
TEST(KeystrokeHandler, PopupOpensEighteenPixelsBelowTheCaretAfterTyping) {
  ScopedCurrentDir cwd(TestFilesDir());
  struct Case {
    const char* start;
    const char* opening;
    const char* later;
  };
  const Case cases[] = {
      {"ab|", "<", "TA"},
      {"<A\r\n<B|", " ", "HREF="},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opening);
    MemoryKeystrokeRig rig;
    Load(rig, c.start);
    rig.keyboard.Type(c.opening);
    // Taken between the two Type calls, since the later keys move the caret while the popup is
    // expected to stay where it opened.
    ScreenPoint below = rig.surface.GetCaretScreenPos();
    below.y += 18;
    rig.keyboard.Type(c.later);
    ASSERT_TRUE(rig.popup.IsShown());
    EXPECT_EQ(rig.popup.ShownAt(), below);
  }
}

TEST(KeystrokeHandler, UndoOfAcceptedCompletionRestoresTypedWord) {
  ScopedCurrentDir cwd(TestFilesDir());
  struct Case {
    const char* setup;
    const char* accept;
    const char* accepted;
    const char* undone;
  };
  // One Undo has to take back the whole completion: in the last row the quotes and the file name
  // go together, and in the second the typed space goes too.
  const Case cases[] = {
      {"<TA", "{Enter}", "<TABLE|", "<TA|"},
      {"<TA", " ", "<TABLE |", "<TA|"},
      {"<A HREF=i", "{Enter}", "<A HREF=\"index.html\"|", "<A HREF=i|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.setup) + c.accept);
    MemoryKeystrokeRig rig;
    rig.keyboard.Type(c.setup);
    rig.keyboard.Type(c.accept);
    ASSERT_EQ(FormatMarked(rig.surface.GetText(), rig.surface.GetSel()), c.accepted);
    rig.surface.Undo();
    EXPECT_EQ(FormatMarked(rig.surface.GetText(), rig.surface.GetSel()), c.undone);
  }
}

TEST(KeystrokeHandler, DoubleClickOnRowActsAsEnter) {
  ScopedCurrentDir cwd(TestFilesDir());
  struct Case {
    const char* setup;
    const char* row;
    const char* text;
  };
  // "<TA" with row "TD" gives "<TD", so the chosen row replaces the typed letters even when it
  // doesn't start with them.
  const Case cases[] = {
      {"<TA", "TD", "<TD|"},
      {"<A ", "NAME", "<A NAME|"},
      {"<A HREF=", "Back.png", "<A HREF=\"Back.png\"|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    MemoryKeystrokeRig rig;
    rig.keyboard.Type(c.setup);
    const int row = RowOf(rig.popup, c.row);
    ASSERT_GE(row, 0);
    // The double-click call carries no row, so the click before it has to select one.
    rig.popup.OnRowClicked(row);
    rig.popup.OnDblclkList();
    rig.keyboard.DeliverPosted();
    EXPECT_EQ(FormatMarked(rig.surface.GetText(), rig.surface.GetSel()), c.text);
    EXPECT_EQ(rig.handler.popupMode(), PM_NONE);
  }
}

// A message box runs a nested message loop: a double-click on the popup,
// still shown, posts an Enter that arrives before the interrupted keystroke
// has typed its "<" again. It must wait, not land in the middle.
TEST(KeystrokeHandler, EnterPostedDuringMessageBoxWaitsForTheKeystroke) {
  ScopedCurrentDir cwd(TestFilesDir());
  MemoryKeystrokeRig rig;
  rig.keyboard.Type("<A ");
  ASSERT_EQ(rig.handler.popupMode(), PM_ATTRS);
  // Runs while Type("<") is still in progress; delivering here plays the part of the nested loop.
  rig.surface.onMessage = [&](const std::string&) {
    rig.popup.OnRowClicked(RowOf(rig.popup, "HREF"));
    rig.popup.OnDblclkList();
    rig.keyboard.DeliverPosted();
  };
  rig.keyboard.Type("<");
  // The "<" lands first and the held Enter then completes HREF behind it: "<A " becomes "<A <",
  // then "<A <HREF".
  EXPECT_EQ(FormatMarked(rig.surface.GetText(), rig.surface.GetSel()), "<A <HREF|");
  EXPECT_EQ(rig.surface.messages, std::vector<std::string>{"先にタグを閉じてください"});
  EXPECT_EQ(rig.handler.popupMode(), PM_NONE);
}

class RecordingWindow : public CompletionPopupWindow {
 public:
  void ShowAt(ScreenPoint) override { ++shows; }
  void HideWindow() override { ++hides; }
  void SetRows(const std::vector<std::string>&) override {}
  void SetSelectedRow(int) override {}
  int shows = 0;
  int hides = 0;
};

TEST(KeystrokeHandler, HidePopupTouchesTheWindowOnlyWhenShown) {
  MemoryKeystrokeRig rig;
  RecordingWindow window;
  rig.popup.SetWindow(&window);
  rig.handler.HidePopup();
  EXPECT_EQ(window.hides, 0);

  rig.keyboard.Type("<");
  ASSERT_EQ(window.shows, 1);
  rig.handler.HidePopup();
  EXPECT_EQ(window.hides, 1);
  EXPECT_EQ(rig.popup.GetCount(), 0);
  EXPECT_EQ(rig.handler.popupMode(), PM_NONE);
  // The window is declared after the rig and so is destroyed first; detaching it keeps the popup
  // from holding a dangling pointer.
  rig.popup.SetWindow(nullptr);
}

}  // namespace
}  // namespace lumbrel::test
