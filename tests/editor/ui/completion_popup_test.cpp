// SPDX-License-Identifier: GPL-3.0-or-later
// The completion popup as a window over the Qt control: where it opens, that
// it leaves the keyboard focus in the text, that it shows the list's rows,
// and that clicks and double-clicks on it act as on the in-memory list.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QTest>

#include "assist/ui/completion_popup.h"
#include "editor/ui/qt_keystroke_rig.h"
#include "support/memory_keyboard.h"

namespace lumbrel::test {
namespace {

std::vector<std::string> ShownRows(QListWidget& list) {
  std::vector<std::string> rows;
  for (int i = 0; i < list.count(); ++i) rows.push_back(list.item(i)->text().toStdString());
  return rows;
}

class CompletionPopupTest : public testing::Test {
 protected:
  // "<p>\r\n" is 5 bytes, so the caret sits at the start of the empty second line when "<" opens
  // the tag list. Each test starts from that open popup.
  void SetUp() override {
    rig.edit.SetText("<p>\r\n");
    rig.edit.SetSel(5, 5);
    rig.keyboard.Type("<");
    ASSERT_EQ(rig.edit.popupMode(), PM_TAGS);
  }
  QListWidget& List() { return rig.edit.popupWindow().list(); }

  QtKeystrokeRig rig;
};

TEST_F(CompletionPopupTest, OpensEighteenPixelsBelowTheCaretWithoutTakingTheFocus) {
  CompletionPopup& window = rig.edit.popupWindow();
  EXPECT_TRUE(window.isVisible());
  const ScreenPoint caret = rig.edit.GetCaretScreenPos();
  EXPECT_EQ(window.pos(), QPoint(caret.x, caret.y + 18));
  // The popup's position is checked against GetCaretScreenPos, so that point is itself checked
  // here: mapped back into the viewport, it must lie inside the text and below the top line.
  const QPoint local = rig.edit.viewport()->mapFromGlobal(QPoint(caret.x, caret.y));
  EXPECT_TRUE(rig.edit.viewport()->rect().contains(local)) << "the caret point lies in the text";
  EXPECT_GT(local.y(), 0) << "the caret is on the second line";
  EXPECT_TRUE(rig.edit.hasFocus());
  EXPECT_FALSE(window.isActiveWindow());
}

TEST_F(CompletionPopupTest, ShowsTheListsRowsAndSelection) {
  EXPECT_EQ(ShownRows(List()), rig.edit.popup().Rows());
  // Typing on moves the selection in the list behind the popup, and the window's current row has
  // to follow it.
  rig.keyboard.Type("T");
  EXPECT_EQ(List().currentRow(), rig.edit.popup().GetCurSel());
  EXPECT_EQ(List().currentItem()->text().toStdString(), "TABLE\tテーブル");
  rig.keyboard.Type("{Esc}");
  EXPECT_FALSE(rig.edit.popupWindow().isVisible());
  EXPECT_EQ(List().count(), 0) << "a hidden popup's list is empty";
}

TEST_F(CompletionPopupTest, ClickAndDoubleClickActAsOnTheMemoryList) {
  // The in-memory rig gets the same text, caret, key and row, and its outcome is the expected one;
  // no result is spelled out here.
  MemoryKeystrokeRig memory;
  memory.surface.SetText("<p>\r\n");
  memory.surface.SetSel(5, 5);
  memory.keyboard.Type("<");
  const int row = 3;
  memory.popup.OnRowClicked(row);
  memory.popup.OnDblclkList();
  // Posted work is delivered on both sides before the comparison, since the double-click's effect
  // may still be waiting in the queue.
  memory.keyboard.DeliverPosted();

  QListWidgetItem* item = List().item(row);
  ASSERT_NE(item, nullptr);
  // visualItemRect gives viewport coordinates, so the clicks go to the list's viewport and not to
  // the list itself.
  const QPoint at = List().visualItemRect(item).center();
  QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, at);
  EXPECT_EQ(rig.edit.popup().GetCurSel(), row);
  QTest::mouseDClick(List().viewport(), Qt::LeftButton, {}, at);
  DeliverPostedEvents();

  // The marked form combines text and selection, so one comparison covers both.
  EXPECT_EQ(FormatMarked(rig.edit.GetText(), rig.edit.GetSel()),
            FormatMarked(memory.surface.GetText(), memory.surface.GetSel()));
  EXPECT_EQ(rig.edit.popupMode(), memory.handler.popupMode());
  EXPECT_TRUE(rig.edit.hasFocus());
}

TEST_F(CompletionPopupTest, AClickInTheTextHidesIt) {
  // The point is near the viewport's top left corner, on the first line, while the popup opens
  // below the caret on the second.
  QTest::mouseClick(rig.edit.viewport(), Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_EQ(rig.edit.popupMode(), PM_NONE);
  EXPECT_FALSE(rig.edit.popupWindow().isVisible());
}

TEST_F(CompletionPopupTest, LosingTheFocusHidesIt) {
  QWidget other;
  other.show();
  other.activateWindow();
  other.setFocus();
  // The event is also sent directly, and handled before sendEvent returns, so the checks below
  // need not wait for the window system to move the focus.
  QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
  QApplication::sendEvent(&rig.edit, &out);
  EXPECT_EQ(rig.edit.popupMode(), PM_NONE);
  EXPECT_FALSE(rig.edit.popupWindow().isVisible());
}

TEST_F(CompletionPopupTest, AMessageBoxFromTheHandlerLeavesItOpen) {
  // "<" again inside the open tag is refused with a message while the list stays.
  MemoryKeystrokeRig memory;
  memory.surface.SetText("<p>\r\n");
  memory.surface.SetSel(5, 5);
  memory.keyboard.Type("<<");
  // These two checks make sure the in-memory run really reached a message with the list still
  // open; without them the comparisons could agree on nothing having happened.
  ASSERT_FALSE(memory.surface.messages.empty());
  ASSERT_TRUE(memory.popup.IsShown());
  // SetUp has already typed the first "<", so one more matches the "<<" typed in memory.
  rig.keyboard.Type("<");
  EXPECT_EQ(rig.Messages(), memory.surface.messages);
  EXPECT_EQ(rig.edit.popupMode(), memory.handler.popupMode());
  EXPECT_EQ(rig.edit.popupWindow().isVisible(), memory.popup.IsShown());
}

}  // namespace
}  // namespace lumbrel::test
