// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ui/lumbrel_view.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "res/command_table.h"

namespace lumbrel {
namespace {

// Tests the view on its own, without a document. Commands go in through HandleCommand or the
// context menu, and the tests then look at the control's text, selection and styles. Each test
// gets a new view, but the clipboard belongs to the application and outlives a test, so a test
// that relies on it fills it first. Tests of layout, popups and focus show the widget before they
// check it.
class ViewTest : public testing::Test {
 protected:
  CEditSurface& Text() { return view.GetSurface(); }

  CLumbrelView view{nullptr, nullptr, LUMBREL_DATA_DIR "/"};
};

TEST_F(ViewTest, CopyAndCutFollowTheSelection) {
  struct Case {
    const char* text;
    Position start, end;
    bool enabled;
  };
  // Positions lie between bytes: 2-2 is a bare caret, 3-1 the same range as 1-3 with its ends
  // swapped. In the last row 1-3 covers nothing but the CR LF, and that too counts as a selection.
  const Case cases[] = {
      {"", 0, 0, false},
      {"word", 2, 2, false},
      {"word", 0, 4, true},
      {"word", 3, 1, true},  // dragged right to left
      {"a\r\nb", 1, 3, true},
  };
  for (const Case& c : cases) {
    Text().SetText(c.text);
    Text().SetSel(c.start, c.end);
    SCOPED_TRACE(testing::Message() << c.text << " " << c.start << "-" << c.end);
    EXPECT_EQ(view.IsCommandEnabled(ID_EDIT_COPY), c.enabled);
    EXPECT_EQ(view.IsCommandEnabled(ID_EDIT_CUT), c.enabled);
  }
}

TEST_F(ViewTest, UndoAndPasteFollowTheControl) {
  // Compared with false and not just negated, because the view answers nullopt for commands that
  // are not its own, and that must not pass here.
  EXPECT_EQ(view.IsCommandEnabled(ID_EDIT_UNDO), false);
  QTest::keyClicks(&view.GetEdit(), "a");
  EXPECT_EQ(view.IsCommandEnabled(ID_EDIT_UNDO), true);
  EXPECT_TRUE(view.HandleCommand(ID_EDIT_UNDO));
  EXPECT_EQ(Text().GetText(), "");

  QApplication::clipboard()->setText("pasted");
  EXPECT_EQ(view.IsCommandEnabled(ID_EDIT_PASTE), true);
  EXPECT_TRUE(view.HandleCommand(ID_EDIT_PASTE));
  EXPECT_EQ(Text().GetText(), "pasted");
  QApplication::clipboard()->clear();
  EXPECT_EQ(view.IsCommandEnabled(ID_EDIT_PASTE), false);
}

TEST_F(ViewTest, CopyCutAndPasteGoThroughTheClipboard) {
  Text().SetText("<B>bold</B>");
  Text().SetSel(3, 7);
  EXPECT_TRUE(view.HandleCommand(ID_EDIT_COPY));
  EXPECT_EQ(QApplication::clipboard()->text(), "bold");
  Text().SetSel(0, 3);
  EXPECT_TRUE(view.HandleCommand(ID_EDIT_CUT));
  EXPECT_EQ(QApplication::clipboard()->text(), "<B>");
  EXPECT_EQ(Text().GetText(), "bold</B>");
}

TEST_F(ViewTest, SelectAll) {
  struct Case {
    const char* text;
    Selection expected;
  };
  // Positions count UTF-8 bytes: the two Japanese characters take three each, which gives 6, and
  // CR LF counts two, so abc, CR LF and d give 6 as well.
  const Case cases[] = {{"", {0, 0}}, {"abc\r\nd", {0, 6}}, {"日本", {0, 6}}};
  for (const Case& c : cases) {
    Text().SetText(c.text);
    Text().SetSel(1, 1);
    EXPECT_TRUE(view.HandleCommand(ID_SELECT_ALL));
    EXPECT_EQ(Text().GetSel(), c.expected) << c.text;
  }
}

TEST_F(ViewTest, RefreshRecoloursAndChangesNoByte) {
  const std::string text = "<B>x</B> <A HREF=\"q\">\r\n<!-- c -->";
  Text().SetText(text);
  // -1 stands for the end of the text. Everything gets the value style first, so the tag and text
  // styles checked below can come from the recolouring alone.
  Text().SetSel(0, -1);
  Text().SetSelectionStyle(STYLE_VALUE);
  Text().SetSel(2, 2);
  EXPECT_TRUE(view.HandleCommand(ID_VIEW_REFRESH));
  EXPECT_EQ(Text().GetText(), text);
  EXPECT_EQ(Text().GetStyleAt(0), STYLE_TAG);
  EXPECT_EQ(Text().GetStyleAt(3), STYLE_TEXT);
  EXPECT_EQ(Text().GetStyleAt(text.find('"')), STYLE_VALUE);
}

TEST_F(ViewTest, FileAndApplicationCommandsAreLeftToTheFrame) {
  for (int id : {ID_FILE_NEW, ID_FILE_SAVE, ID_APP_ABOUT, ID_HELP, ID_WINDOW_NEW}) {
    EXPECT_FALSE(view.HandleCommand(id)) << id;
    EXPECT_EQ(view.IsCommandEnabled(id), std::nullopt) << id;
  }
  EXPECT_TRUE(view.HandleCommand(ID_HELP_INDEX));  // taken and ignored
}

// The items of a menu as "id text" lines, "-" for a separator.
std::vector<std::string> Items(const QMenu& menu) {
  std::vector<std::string> items;
  for (QAction* a : menu.actions())
    items.push_back(a->isSeparator() ? "-"
                                     : std::to_string(a->data().toInt()) + " " + a->text().toStdString() +
                                           (a->isEnabled() ? "" : " (disabled)"));
  return items;
}

// None of the lines ends in the mark Items adds to a disabled item, so comparing with this list
// also checks that each item is enabled.
const std::vector<std::string> kMenu130 = {
    "57643 元に戻す(&U)\tCtrl+Z",  "-",
    "57635 切り取り(&T)\tCtrl+X",  "57634 ｺﾋﾟｰ(&C)\tCtrl+C",
    "57637 貼り付け(&P)\tCtrl+V",  "32771 すべて選択(&A)",
    "-",                            "32777 <BR>を挿入(&B)\tShift+Enter",
    "32778 <P>を挿入(&P)\tCtrl+Enter",
};

TEST_F(ViewTest, ContextMenuHoldsMenu130AllEnabled) {
  // Copy is enabled in the menu even with an empty selection, where IsCommandEnabled says no; this
  // marker shows that triggering it then leaves the clipboard alone.
  QApplication::clipboard()->setText("keep");
  Text().SetText("abc");
  Text().SetSel(1, 1);
  std::unique_ptr<QMenu> menu(view.CreateContextMenu(&view));
  EXPECT_EQ(Items(*menu), kMenu130);

  // Copy with an empty selection copies nothing.
  for (QAction* a : menu->actions())
    if (a->data().toInt() == ID_EDIT_COPY) a->trigger();
  EXPECT_EQ(QApplication::clipboard()->text(), "keep");
  // Select All chosen from the menu reaches the view.
  for (QAction* a : menu->actions())
    if (a->data().toInt() == ID_SELECT_ALL) a->trigger();
  EXPECT_EQ(Text().GetSel(), (Selection{0, 3}));
}

TEST_F(ViewTest, RightClickInTheTextShowsTheViewsMenu) {
  view.resize(300, 200);
  view.show();
  std::vector<std::string> shown;
  // Set up before the event is sent, because the timer has to fire while the menu is up inside
  // sendEvent; it notes the items and closes the menu. If none comes up, shown stays empty and the
  // comparison fails.
  QTimer::singleShot(0, [&] {
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      shown = Items(*menu);
      menu->close();
    }
  });
  QWidget* viewport = view.GetEdit().viewport();
  const QPoint at(10, 10);
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
  QApplication::sendEvent(viewport, &event);
  EXPECT_EQ(shown, kMenu130);
}

TEST_F(ViewTest, ResizeKeepsTheControlCoveringTheView) {
  for (QSize size : {QSize(300, 200), QSize(640, 80), QSize(120, 500)}) {
    view.resize(size);
    view.show();
    QApplication::processEvents();
    // The edit's geometry is in the view's coordinates, so it equals rect() only when it starts at
    // 0,0 and has the full size.
    EXPECT_EQ(view.GetEdit().geometry(), view.rect());
  }
}

// The horizontal bar appears when a line is wider than the view and reaches
// the end of the longest line, however long; short lines need no bar.
TEST_F(ViewTest, HorizontalScrollBarFollowsTheLongestLine) {
  view.resize(300, 200);
  view.show();
  QScrollBar* bar = view.GetEdit().horizontalScrollBar();
  struct Case {
    const char* name;
    std::string text;
    bool shown;
  };
  const Case cases[] = {
      {"short", "<HTML>\r\nabc\r\n", false},
      {"wider than the view", std::string(100, 'x') + "\r\n", true},
      {"wider than any fixed width", std::string(2000, 'x') + "\r\nz", true},
  };
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  for (const Case& c : cases) {
    Text().SetText(c.text);
    // The control widens its bar on a timer after painting the line.
    view.GetEdit().viewport()->repaint();
    QTest::qWait(150);
    EXPECT_EQ(bar->isVisible(), c.shown) << c.name;
    if (!c.shown) continue;
    bar->setValue(bar->maximum());
    QApplication::processEvents();
    CHtmlEdit& edit = view.GetEdit();
    const long endOfLine = edit.SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, 0);
    const long x = edit.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, endOfLine);
    EXPECT_LE(x, edit.viewport()->width()) << c.name << ": the line's end is out of reach";
  }
}

TEST(ViewFocus, FocusOnTheViewEndsOnTheTextWithThePopupHidden) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* other = new QLineEdit(&window);
  auto* view = new CLumbrelView(nullptr, &window, LUMBREL_DATA_DIR "/");
  layout->addWidget(other);
  layout->addWidget(view);
  window.resize(400, 300);
  window.show();
  window.activateWindow();
  // Widgets get the focus only in an active window.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

  // The popup is up while the focus is elsewhere; only the view's own
  // focus handling can hide it now.
  other->setFocus();
  // Qt Test sends the keys to the widget it is given, focused or not.
  QTest::keyClicks(&view->GetEdit(), "<");
  ASSERT_EQ(view->GetEdit().popupMode(), PM_TAGS);

  view->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), &view->GetEdit());
  EXPECT_EQ(view->GetEdit().popupMode(), PM_NONE);
}

}  // namespace
}  // namespace lumbrel
