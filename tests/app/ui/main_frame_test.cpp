// SPDX-License-Identifier: GPL-3.0-or-later
#include <QClipboard>
#include <QDir>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QStatusBar>
#include <QTest>
#include <QTextBrowser>
#include <QToolTip>
#include <QToolBar>
#include <QToolButton>

#include "app/doc_manager.h"
#include "app/help_window.h"
#include "app_fixture.h"
#include "editor/ui/html_edit.h"
#include "editor/ui/lumbrel_doc.h"
#include "res/command_table.h"

namespace lumbrel::test {
namespace {

// Drives the main window of a started application and reads the results back from its widgets:
// menus, enabled states, toolbar, status bar, the layout of document windows and the keyboard.
// Most tests call Start, act through RouteCommand, an action's trigger or an event sent straight
// to a widget, then compare texts, geometry or the active window. UpdateCommandUI is called before
// reading states that follow the document or the selection, and Settle after changes to the
// windows. AcceleratorTest starts with one file open and the editor focused, because its keys have
// to reach a focused editor in an active window.
QStringList BarTexts(CMainFrame* frame) {
  QStringList texts;
  for (QAction* a : frame->menuBar()->actions()) texts.append(a->text());
  return texts;
}

// What a menu shows for an item's text: "&&" is a plain "&", a lone "&"
// only underlines the next character.
QString Shown(const QString& text) {
  // A marker is skipped and the character after it is copied whatever it is, so a pair leaves one:
  // "R&&D" gives "R&D" and "&File" gives "File". An "&" at the very end has nothing to underline
  // and is kept.
  QString out;
  for (int i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    out += text[i];
  }
  return out;
}

using MainFrameTest = AppTest;

TEST_F(MainFrameTest, MenuBarFollowsTheDocumentWindows) {
  ASSERT_TRUE(Start());
  EXPECT_EQ(Frame()->MenuResource(), IDR_LUMBRELTYPE);
  EXPECT_EQ(BarTexts(Frame()), (QStringList{"ﾌｧｲﾙ(&F)", "編集(&E)", "表示(&V)", "タグ(&T)", "ｳｨﾝﾄﾞｳ(&W)",
                                            "ヘルプ(&H)"}));
  // With no document window left the frame switches to its other menu resource, which lacks the
  // edit, tag and window menus. The bar is compared whole, so order and half-width letters count
  // too.
  m_app->DocManager()->CloseAllDocuments();
  Settle();
  Frame()->UpdateCommandUI();
  EXPECT_EQ(Frame()->MenuResource(), IDR_MAINFRAME);
  EXPECT_EQ(BarTexts(Frame()), (QStringList{"ﾌｧｲﾙ(&F)", "表示(&V)", "ヘルプ(&H)"}));
  // Menu texts keep their key hints after the tab, as written.
  EXPECT_EQ(Frame()->CommandAction(ID_FILE_NEW)->text(), "新規作成(&N)\tCtrl+N");
}

TEST_F(MainFrameTest, EnablingWithoutAndWithADocument) {
  ASSERT_TRUE(Start());
  m_app->DocManager()->CloseAllDocuments();
  Settle();
  Frame()->UpdateCommandUI();
  struct Case {
    int id;
    bool enabled;
  };
  // Commands that need a document must be off here, while new, open and about stay on. The id is
  // printed on a mismatch, since the loop's line number is the same for every row.
  const Case none[] = {{ID_FILE_NEW, true},     {ID_FILE_OPEN, true},    {ID_APP_ABOUT, true},
                       {ID_FILE_SAVE, false},   {ID_EDIT_CUT, false},    {ID_EDIT_COPY, false},
                       {ID_EDIT_PASTE, false},  {ID_INSERT_BR, false},   {ID_INSERT_P, false},
                       {ID_INSERT_BODY, false}, {ID_INSERT_LINK, false}, {ID_INSERT_TABLE, false}};
  for (const Case& c : none) EXPECT_EQ(Frame()->CommandAction(c.id)->isEnabled(), c.enabled) << c.id;

  m_app->DocManager()->OnFileNew();
  View()->GetEdit().SetText("abc def");
  // Start and end are equal, so this is a caret inside the text and not a selection: cut and copy
  // must stay off although there is text, while the insert commands are on.
  View()->GetEdit().SetSel(2, 2);
  Frame()->UpdateCommandUI();
  const Case empty[] = {{ID_FILE_SAVE, true},   {ID_EDIT_CUT, false},    {ID_EDIT_COPY, false},
                        {ID_INSERT_BR, true},   {ID_INSERT_P, true},     {ID_INSERT_BODY, true},
                        {ID_INSERT_LINK, true}, {ID_INSERT_TABLE, true}, {ID_SELECT_ALL, true}};
  for (const Case& c : empty) EXPECT_EQ(Frame()->CommandAction(c.id)->isEnabled(), c.enabled) << c.id;

  // Offsets 0 to 3 select "abc". Only the selection changes between the two checks, so it alone
  // must turn cut and copy on.
  View()->GetEdit().SetSel(0, 3);
  Frame()->UpdateCommandUI();
  EXPECT_TRUE(Frame()->CommandAction(ID_EDIT_CUT)->isEnabled());
  EXPECT_TRUE(Frame()->CommandAction(ID_EDIT_COPY)->isEnabled());
}

TEST_F(MainFrameTest, ToolbarButtonsPromptsAndTooltips) {
  ASSERT_TRUE(Start());
  QList<int> expected;
  for (int id : ToolbarButtons()) expected.append(id);
  // Separators are entries in the table as well as actions on the bar, so both lists run index for
  // index. The assertion stops the test before the loop could read past the shorter list.
  ASSERT_EQ(Frame()->ToolBar()->actions().size(), expected.size());
  for (int i = 0; i < expected.size(); ++i) {
    QAction* a = Frame()->ToolBar()->actions()[i];
    if (expected[i] == ID_SEPARATOR) {
      EXPECT_TRUE(a->isSeparator()) << i;
    } else {
      // The same action object is expected, not just an equal one: the button then shares its
      // enabled and checked state with everything else that uses the command.
      EXPECT_EQ(a, Frame()->CommandAction(expected[i])) << i;
      EXPECT_FALSE(a->icon().isNull()) << i;
    }
  }
  QAction* br = Frame()->CommandAction(ID_INSERT_BR);
  EXPECT_EQ(br->statusTip(), "<BR>タグの挿入");
  QAction* fileNew = Frame()->CommandAction(ID_FILE_NEW);
  EXPECT_EQ(fileNew->statusTip(), "新規にﾌｧｲﾙを作成");
  EXPECT_EQ(fileNew->toolTip(), "新規ﾌｧｲﾙ");

  // Resting on the BR button: its prompt in the status bar, no tooltip.
  QWidget* button = Frame()->ToolBar()->widgetForAction(br);
  ASSERT_NE(button, nullptr);
  // The help event is delivered directly, so the test needs neither a real pointer nor the delay
  // before a tooltip. Position 4,4 lies just inside the button and is given in both local and
  // global coordinates.
  QHelpEvent tip(QEvent::ToolTip, QPoint(4, 4), button->mapToGlobal(QPoint(4, 4)));
  QApplication::sendEvent(button, &tip);
  EXPECT_FALSE(QToolTip::isVisible());
  QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), button->mapToGlobal(QPointF(4, 4)));
  QApplication::sendEvent(button, &enter);
  EXPECT_EQ(Frame()->statusBar()->currentMessage(), "<BR>タグの挿入");
}

TEST_F(MainFrameTest, ToolbarSwitchHidesTheBarAndClearsItsCheck) {
  ASSERT_TRUE(Start());
  QAction* toggle = Frame()->CommandAction(ID_VIEW_TOOLBAR);
  EXPECT_TRUE(toggle->isChecked());
  toggle->trigger();
  // isHidden tells whether the bar itself was hidden, whatever the state of its parents, so it
  // tests the switch and not whether the frame is on screen.
  EXPECT_TRUE(Frame()->ToolBar()->isHidden());
  EXPECT_FALSE(toggle->isChecked());
  toggle->trigger();
  EXPECT_FALSE(Frame()->ToolBar()->isHidden());
  EXPECT_TRUE(toggle->isChecked());
  Frame()->CommandAction(ID_VIEW_STATUS_BAR)->trigger();
  EXPECT_TRUE(Frame()->statusBar()->isHidden());
}

TEST_F(MainFrameTest, DocumentWindowMenuHoldsTheWindowCommandsWithTheirPrompts) {
  ASSERT_TRUE(Start());
  m_app->DocManager()->OnFileNew();
  QMenu* menu = Frame()->ActiveChild()->systemMenu();
  ASSERT_NE(menu, nullptr);
  struct Item {
    const char* text;  // nullptr: a separator
    const char* prompt;
  };
  // The rows stand in menu order, separators included, because they are matched to the menu's
  // actions by index.
  const Item expected[] = {
      {"元のｻｲｽﾞに戻す(&R)", "ｳｨﾝﾄﾞｳを通常のｻｲｽﾞに戻す"},
      {"移動(&M)", "ｳｨﾝﾄﾞｳの位置を変更"},
      {"ｻｲｽﾞ変更(&S)", "ｳｨﾝﾄﾞｳのｻｲｽﾞを変更"},
      {"最小化(&N)", "ｳｨﾝﾄﾞｳを最小化する"},
      {"最大化(&X)", "ｳｨﾝﾄﾞｳを最大化する"},
      {nullptr, nullptr},
      {"閉じる(&C)\tCtrl+F4", "作業中のｳｨﾝﾄﾞｳを閉じ、変更したﾌｧｲﾙの保存を指示"},
      {nullptr, nullptr},
      {"次のｳｨﾝﾄﾞｳ(&T)\tCtrl+F6", "次のｳｨﾝﾄﾞｳに切り替える"},
  };
  const QList<QAction*> actions = menu->actions();
  ASSERT_EQ(actions.size(), std::size(expected));
  // A grayed item cannot be highlighted: Restore is tried on a maximised
  // window, the others on a normal one.
  QSet<int> tried;
  // Each pass tries what is enabled in that state and collects the row numbers in a set, so an
  // item enabled in both passes counts once.
  for (bool maximised : {false, true}) {
    if (maximised) Frame()->ActiveChild()->showMaximized();
    menu->popup(QPoint(0, 0));
    for (int i = 0; i < actions.size(); ++i) {
      QAction* a = actions[i];
      const Item& e = expected[i];
      SCOPED_TRACE(e.text ? e.text : "separator");
      if (!e.text) {
        EXPECT_TRUE(a->isSeparator());
        continue;
      }
      EXPECT_EQ(a->text(), QString::fromUtf8(e.text));
      // Text only, and no key of Qt's own beside the program's.
      EXPECT_TRUE(a->icon().isNull());
      EXPECT_TRUE(a->shortcuts().isEmpty());
      // Skipped rows are not lost: the count after the loops fails if an item was disabled in both
      // passes.
      if (!a->isEnabled()) continue;
      tried.insert(i);
      // Something else first, so a prompt left over cannot pass.
      Frame()->statusBar()->showMessage("x");
      menu->setActiveAction(a);
      EXPECT_EQ(Frame()->statusBar()->currentMessage(), QString::fromUtf8(e.prompt));
    }
  }
  // Nine rows less the two separators leaves seven items, each of which must have shown its prompt
  // at least once.
  EXPECT_EQ(tried.size(), std::size(expected) - 2);
  // Closing the menu must also take away the last prompt, or it would stay in the status bar.
  menu->hide();
  EXPECT_EQ(Frame()->statusBar()->currentMessage(), "");
}

// Every document window wholly inside the area, all of one size, each a
// step right of and below the one before it in `order`.
void ExpectCascade(CMainFrame* frame, const QList<QMdiSubWindow*>& order) {
  // Window positions are relative to the viewport, so its rect is the right frame for the
  // comparison. A window that just touches the edge still counts as inside.
  const QRect area = frame->MdiArea()->viewport()->rect();
  // The step is read from the first two windows, so fewer than two cannot be checked. A failure
  // here leaves only this helper; the calling test goes on.
  ASSERT_GE(order.size(), 2);
  // One step serves both directions: if the first window is at 0,0 and the step is 20, the third
  // must be at 40,40.
  const int step = order[1]->y() - order[0]->y();
  EXPECT_GE(step, 16);
  for (int i = 0; i < order.size(); ++i) {
    const QRect r = order[i]->geometry();
    EXPECT_TRUE(area.contains(r)) << i << ": " << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    EXPECT_EQ(r.size(), order[0]->size()) << i;
    EXPECT_EQ(r.topLeft(), order[0]->pos() + QPoint(step, step) * i) << i;
    // Room for the text: more than half the area's height.
    EXPECT_GT(r.height() * 2, area.height()) << i;
  }
}

TEST_F(MainFrameTest, DocumentWindowsCascadeInsideTheArea) {
  ASSERT_TRUE(Start());
  // Start already leaves one document window, so these two make three.
  for (int i = 0; i < 2; ++i) m_app->DocManager()->OnFileNew();
  Settle();
  QMdiArea* area = Frame()->MdiArea();
  ExpectCascade(Frame(), area->subWindowList());
  EXPECT_EQ(area->subWindowList().front()->pos(), QPoint(0, 0));

  // Cascade after the windows were moved and one maximised: the same
  // steps, in the order they lie, the active window in front.
  area->subWindowList()[0]->move(300, 200);
  // One window is now out of place and another maximised, so the command has to restore both size
  // and position to pass.
  area->subWindowList()[1]->showMaximized();
  Frame()->RouteCommand(ID_WINDOW_CASCADE);
  Settle();
  // Stacking order runs from the bottom window to the top one, so the last entry is the one in
  // front. Creation order, the default, would not show that.
  const QList<QMdiSubWindow*> stack = area->subWindowList(QMdiArea::StackingOrder);
  ExpectCascade(Frame(), stack);
  EXPECT_EQ(stack.back(), area->activeSubWindow());
}

TEST_F(MainFrameTest, TiledWindowsLeaveTheMinimisedBarsUncovered) {
  ASSERT_TRUE(Start());
  for (int i = 0; i < 2; ++i) m_app->DocManager()->OnFileNew();
  Settle();
  QMdiArea* area = Frame()->MdiArea();
  QMdiSubWindow* minimised = area->subWindowList()[1];
  minimised->showMinimized();
  Settle();
  Frame()->RouteCommand(ID_WINDOW_TILE_HORZ);
  Settle();
  const QRect client = area->viewport()->rect();
  EXPECT_TRUE(client.contains(minimised->geometry()));
  int covered = 0;
  for (QMdiSubWindow* w : area->subWindowList()) {
    if (w == minimised) continue;
    EXPECT_TRUE(client.contains(w->geometry()));
    EXPECT_FALSE(w->geometry().intersects(minimised->geometry()));
    // The heights are added up to be compared with the top of the minimised bar. With the bar at y
    // 400, two windows of 200 fit; a gap or an overlap changes the sum.
    covered += w->height();
  }
  // The two share what the bar leaves.
  EXPECT_EQ(covered, minimised->y());
}

TEST_F(MainFrameTest, RightClickOnTheBarsOpensNoMenu) {
  ASSERT_TRUE(Start());
  QWidget* places[] = {Frame()->ToolBar(), Frame()->statusBar(), Frame()->menuBar()};
  for (QWidget* w : places) {
    // Four pixels from the right edge and halfway down, a point inside each bar and near its end.
    const QPoint at(w->width() - 4, w->height() / 2);
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, w->mapToGlobal(at));
    QApplication::sendEvent(w, &click);
    QWidget* popup = QApplication::activePopupWidget();
    EXPECT_EQ(popup, nullptr) << w->metaObject()->className();
    // A menu that did open is closed again, so a failure on one bar is not reported for the next
    // one too.
    if (popup) popup->close();
  }
}

TEST_F(MainFrameTest, FileNamesInMenusKeepTheirAmpersands) {
  ASSERT_TRUE(Start());
  // One ampersand in the middle, a doubled one, one at the start and one at the end. To be shown
  // unchanged each must be doubled in the item's text, so "a&&b.html" needs four in a row.
  const QString names[] = {"R&D.html", "a&&b.html", "&x.html", "p&.html"};
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    const QString path = WriteFile(name, "x\r\n");
    ASSERT_NE(m_app->DocManager()->OpenDocumentFile(path), nullptr);
    // Newest first in the recent files, active and last in the Window menu.
    EXPECT_EQ(Shown(Frame()->CommandAction(ID_FILE_MRU_FILE1)->text()).toStdString(),
              ("1 " + QDir::toNativeSeparators(path)).toStdString());
    // Index 4 counts from zero along the document menu bar: file, edit, view, tag, window.
    QMenu* window = Frame()->PopupMenu(IDR_LUMBRELTYPE, 4);
    // The signal is emitted by hand so that whatever fills the menu on opening runs without a
    // popup on screen.
    emit window->aboutToShow();
    const QList<QAction*> items = window->actions();
    ASSERT_FALSE(items.isEmpty());
    // The item's number ends at the first space; section drops it and keeps the rest, so "2
    // R&D.html" is compared as "R&D.html".
    EXPECT_EQ(Shown(items.back()->text()).section(' ', 1).toStdString(), name.toStdString());
  }
}

class AcceleratorTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    m_file = WriteFile("a.html", "<P>\r\n");
    ASSERT_TRUE(Start({m_file}));
    Frame()->activateWindow();
    // Shortcuts work only in the active window, so the keys must not be sent before the frame has
    // become it. A failed assertion in SetUp keeps the test body from running.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Frame()));
    Edit().setFocus();
    // Puts the caret at the end of the text, where the tests type and insert.
    Edit().SetSel(-1, -1);
  }
  CHtmlEdit& Edit() { return View()->GetEdit(); }
  QString m_file;
};

TEST_F(AcceleratorTest, KeysRunTheirCommandAndNothingElse) {
  struct Case {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    int command;
  };
  const Case cases[] = {
      {"Ctrl+C", Qt::Key_C, Qt::ControlModifier, ID_EDIT_COPY},
      {"Ctrl+Insert", Qt::Key_Insert, Qt::ControlModifier, ID_EDIT_COPY},
      {"Ctrl+X", Qt::Key_X, Qt::ControlModifier, ID_EDIT_CUT},
      {"Shift+Delete", Qt::Key_Delete, Qt::ShiftModifier, ID_EDIT_CUT},
      {"Ctrl+V", Qt::Key_V, Qt::ControlModifier, ID_EDIT_PASTE},
      {"Shift+Insert", Qt::Key_Insert, Qt::ShiftModifier, ID_EDIT_PASTE},
      {"Ctrl+Z", Qt::Key_Z, Qt::ControlModifier, ID_EDIT_UNDO},
      {"Alt+Backspace", Qt::Key_Backspace, Qt::AltModifier, ID_EDIT_UNDO},
      {"Shift+Enter", Qt::Key_Return, Qt::ShiftModifier, ID_INSERT_BR},
      {"Shift+keypad Enter", Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier, ID_INSERT_BR},
      {"Ctrl+Enter", Qt::Key_Return, Qt::ControlModifier, ID_INSERT_P},
      {"F5", Qt::Key_F5, Qt::NoModifier, ID_VIEW_REFRESH},
      {"F6", Qt::Key_F6, Qt::NoModifier, ID_NEXT_PANE},
      {"Shift+F6", Qt::Key_F6, Qt::ShiftModifier, ID_PREV_PANE},
  };
  // The same start for the key and for the command: a typed word,
  // selected, and something else on the clipboard.
  auto reset = [this] {
    QApplication::clipboard()->setText("clip");
    Edit().SetText("<P>\r\n");
    Edit().SetSel(-1, -1);
    Edit().ReplaceSel("abc", true);
    // "<P>" and its line end take offsets 0 to 4, so the word "abc" lies from 5 to 8.
    Edit().SetSel(5, 8);
  };
  for (const Case& c : cases) {
    reset();
    QTest::keyClick(&Edit(), c.key, c.mods);
    // Text and clipboard are copied before the second reset overwrites them. A key that ran its
    // command and also an editing action of the editor would differ here: a double paste, for
    // example, leaves "clip" twice.
    const std::string byKey = Edit().GetText();
    const std::string clipByKey = QApplication::clipboard()->text().toStdString();
    reset();
    Frame()->RouteCommand(c.command);
    EXPECT_EQ(byKey, Edit().GetText()) << c.name;
    EXPECT_EQ(clipByKey, QApplication::clipboard()->text().toStdString()) << c.name;
  }
}

TEST_F(AcceleratorTest, CtrlF6VisitsEveryWindowCtrlF4ClosesTheActiveOne) {
  m_app->DocManager()->OnFileNew();
  m_app->DocManager()->OnFileNew();
  Settle();
  auto active = [this] { return Frame()->ActiveChild()->windowTitle(); };
  // The view is looked up anew for each press, so the key goes to the window that is active by
  // then, not to the one that was active at the start.
  auto press = [this](Qt::Key key, Qt::KeyboardModifiers mods) {
    QTest::keyClick(&View()->GetEdit(), key, mods);
    Settle();
  };
  ASSERT_EQ(active(), "無題2");
  struct Step {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    const char* active;
  };
  // Next brings the window behind forward and sends the active one to the
  // back; Previous undoes it.
  const Step steps[] = {
      {Qt::Key_F6, Qt::ControlModifier, "無題1"},
      {Qt::Key_F6, Qt::ControlModifier, "a.html"},
      {Qt::Key_F6, Qt::ControlModifier, "無題2"},
      {Qt::Key_F6, Qt::ControlModifier, "無題1"},
      {Qt::Key_F6, Qt::ControlModifier | Qt::ShiftModifier, "無題2"},
      {Qt::Key_F6, Qt::ControlModifier | Qt::ShiftModifier, "a.html"},
      // Qt's own key for closing does nothing.
      {Qt::Key_W, Qt::ControlModifier, "a.html"},
  };
  // From front to back the windows start as 無題2, 無題1, a.html. One Next gives 無題1, a.html, 無題2;
  // after four, 無題1 is in front again, and two Previous bring 無題2 and then a.html forward.
  for (const Step& s : steps) {
    press(s.key, s.mods);
    EXPECT_EQ(active(), s.active) << QKeySequence(s.key | s.mods).toString().toStdString();
  }
  // The titles alone would not show it if Ctrl+W had closed some other window; the count does.
  EXPECT_EQ(ChildTitles().size(), 3);

  press(Qt::Key_F4, Qt::ControlModifier);
  EXPECT_EQ(ChildTitles(), (QStringList{"無題1", "無題2"}));
  // A changed document asks first; Cancel keeps its window.
  View()->GetEdit().SetText("x");
  // The answer has to be queued before the key is pressed, because the question comes up while the
  // key is being handled.
  ModalAnswerer answers;
  answers.QueueButton("ｷｬﾝｾﾙ");
  const QString before = active();
  press(Qt::Key_F4, Qt::ControlModifier);
  EXPECT_EQ(answers.answered, 1);
  EXPECT_EQ(ChildTitles().size(), 2);
  EXPECT_EQ(active(), before);
}

TEST_F(AcceleratorTest, TheWindowBelowTakesTheKeyboardWhenADialogCloses) {
  // The table dialog, and over it the message about its fields, closed
  // one after the other: each time the window below takes the keyboard.
  ModalAnswerer answers;
  // A value that is no window's title, so the test fails if the timer below never gets to record
  // one.
  QString activeUnderMessage = "none";
  answers.Queue([](QWidget* dlg) {
    // Both fields at 0: the message (later, so this answer returns first).
    QTimer::singleShot(0, dlg, [dlg] { QTest::keyClick(dlg, Qt::Key_Return); });
  });
  answers.Queue([&activeUnderMessage](QWidget* box) {
    box->close();
    // The short wait lets activation move to the dialog before it is read. The dialog is closed
    // only after that, so the test is still running, and its local string still alive, when the
    // timer writes to it.
    QTimer::singleShot(50, [&activeUnderMessage] {
      if (QWidget* w = QApplication::activeWindow()) activeUnderMessage = w->windowTitle();
      if (QWidget* dlg = QApplication::activeModalWidget()) dlg->close();
    });
  });
  QTest::keyClick(&Edit(), Qt::Key_F4);
  EXPECT_EQ(answers.answered, 2);
  EXPECT_EQ(activeUnderMessage, "ﾀﾞｲｱﾛｸﾞ");
  // Activation arrives through events, so the frame is given up to a second to become active
  // again.
  EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == Frame(); }, 1000));
}

TEST_F(AcceleratorTest, EnterAloneReachesTheText) {
  Edit().SetText("<P>");
  Edit().SetSel(-1, -1);
  QTest::keyClick(&Edit(), Qt::Key_Return);
  const std::string text = Edit().GetText();
  // Only the final newline is checked, so either style of line end passes. What matters is that
  // plain Enter breaks the line, while Shift+Enter inserts the tag.
  EXPECT_TRUE(text.starts_with("<P>") && text.ends_with("\n")) << text;
  EXPECT_EQ(text.find("<BR>"), std::string::npos);
}

TEST_F(AcceleratorTest, CtrlNOpensAnUntitledDocumentAndCtrlSSaves) {
  QTest::keyClicks(&Edit(), "x");
  QTest::keyClick(&Edit(), Qt::Key_S, Qt::ControlModifier);
  // The caret was at the end after SetUp, so the typed letter follows the line end, which must
  // reach the disk as CR LF.
  EXPECT_EQ(ReadFile(m_file), "<P>\r\nx");
  EXPECT_FALSE(View()->GetDocument()->IsModified());

  QTest::keyClick(&Edit(), Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(ChildTitles(), (QStringList{"a.html", "無題1"}));
}

TEST_F(AcceleratorTest, F1OpensHelpAtTheFirstTopic) {
  QTest::keyClick(&Edit(), Qt::Key_F1);
  CHelpWindow* help = Frame()->HelpWindow();
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->isVisible());
  EXPECT_EQ(help->Browser()->source().fragment(), CHelpWindow::TopicAnchor(kHelpContext));
  EXPECT_FALSE(help->Browser()->toPlainText().isEmpty());
  // The pointer is used again after closing, so the help window must outlive its close, and the
  // command must show that same window.
  help->close();
  // The menu bar's Help command does the same.
  Frame()->CommandAction(ID_HELP)->trigger();
  EXPECT_TRUE(help->isVisible());
}

}  // namespace
}  // namespace lumbrel::test
