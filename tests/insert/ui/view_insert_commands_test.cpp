// SPDX-License-Identifier: GPL-3.0-or-later
// The insertion and find commands as the view runs them: real dialogs,
// answered as a user answers them, then the bytes and styles of the text.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>

#include "editor/ui/lumbrel_view.h"
#include "find/ui/find_replace_dlg.h"
#include "insert/ui/body_tag_dlg.h"
#include "insert/ui/link_dlg.h"
#include "insert/ui/dialog_checks.h"
#include "insert/ui/table_dlg.h"
#include "res/command_table.h"
#include "support/keystroke_cases.h"

namespace lumbrel {
namespace {

// Runs each step on the next modal window that comes up; a step's clicks are
// queued so that a dialog it opens runs in the event loop, not in the timer.
class ModalScript {
 public:
  using Step = std::function<void(QWidget*)>;
  // Looks for a modal window every 5 ms. The timer keeps firing inside the dialog's own event
  // loop, which is how a step can run while the command that opened the dialog is still waiting.
  explicit ModalScript(std::vector<Step> steps) : m_steps(steps.begin(), steps.end()) {
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      // A window that is still open must not use up a second step. With two steps, the first goes
      // to the BODY dialog and the second waits until the colour dialog is on top.
      if (!modal || modal == m_last || m_steps.empty()) return;
      m_last = modal;
      Step step = std::move(m_steps.front());
      // Removed before it runs, so Done() turns true when the last step starts and not when its
      // queued clicks have finished.
      m_steps.pop_front();
      step(modal);
    });
    m_timer.start(5);
  }
  bool Done() const { return m_steps.empty(); }

 private:
  std::deque<Step> m_steps;
  // Kept only to compare addresses and never dereferenced, as the window may be gone by then.
  QWidget* m_last = nullptr;
  QTimer m_timer;
};

// Runs f from the event loop after the current handler has returned. Qt does not fire a timer
// again inside its own timeout handler, so a dialog opened directly from a step would keep the
// script from reaching it.
void Later(std::function<void()> f) { QTimer::singleShot(0, std::move(f)); }

class ViewCommands : public testing::Test {
 protected:
  void Start(const char* marked) {
    const test::MarkedText m = test::ParseMarked(marked);
    // The text goes in before the selection, whose offsets refer to the new text.
    Text().SetText(m.text);
    Text().SetSel(m.sel.start, m.sel.end);
  }
  std::string Marked() { return test::FormatMarked(Text().GetText(), Text().GetSel()); }
  CEditSurface& Text() { return view.GetSurface(); }

  // googletest builds a new fixture for each test, so no text or undo history carries over between
  // them.
  CLumbrelView view{nullptr, nullptr, LUMBREL_DATA_DIR "/"};
};

TEST_F(ViewCommands, LineTagsInsertOutsideTagsOnly) {
  Start("<A HREF|");
  EXPECT_TRUE(view.HandleCommand(ID_INSERT_BR));
  EXPECT_EQ(Marked(), "<A HREF|");
  Start("x|");
  EXPECT_TRUE(view.HandleCommand(ID_INSERT_P));
  EXPECT_EQ(Marked(), "x<P>\r\n|");
  EXPECT_EQ(test::StyledForm(Text()), "{TEXT}x{TAG}<P>\r\n");
  for (int id : {ID_INSERT_BR, ID_INSERT_P, ID_INSERT_BODY, ID_INSERT_LINK, ID_INSERT_TABLE})
    EXPECT_EQ(view.IsCommandEnabled(id), true) << id;
}

TEST_F(ViewCommands, TableTwoRowsThreeColumns) {
  Start("[old]");
  // The script has to be set up before HandleCommand, which returns only after the dialog has
  // closed.
  ModalScript script({[](QWidget* w) {
    auto* dlg = qobject_cast<CTableDlg*>(w);
    ASSERT_NE(dlg, nullptr);
    dlg->columnsField()->setText("3");
    dlg->rowsField()->setText("2");
    Later([dlg] { dlg->findChild<QPushButton*>("IDOK")->click(); });
  }});
  EXPECT_TRUE(view.HandleCommand(ID_INSERT_TABLE));
  EXPECT_TRUE(script.Done());
  // Two rows are joined without a line break, giving "</TR><TR>" on one line.
  const std::string row = "<TR>\r\n\t<TD></TD>\r\n\t<TD></TD>\r\n\t<TD></TD>\r\n</TR>";
  EXPECT_EQ(Marked(), "<TABLE>\r\n" + row + row + "\r\n</TABLE>|");
  EXPECT_EQ(Text().GetStyleAt(0), STYLE_TAG);
  EXPECT_EQ(Text().GetStyleAt(7), STYLE_TEXT);  // the CR after <TABLE>
}

TEST_F(ViewCommands, BodyWithPickedBackgroundColour) {
  Start("[abc]");
  ModalScript script({
      [](QWidget* w) {
        auto* dlg = qobject_cast<CBodyTagDlg*>(w);
        ASSERT_NE(dlg, nullptr);
        Later([dlg] { dlg->colorButton(4)->click(); });
      },
      [](QWidget* w) {
        auto* colors = qobject_cast<QColorDialog*>(w);
        ASSERT_NE(colors, nullptr);
        EXPECT_EQ(colors->currentColor(), QColor(0, 0, 0));
        colors->setCurrentColor(QColor(255, 128, 0));
        Later([colors] { colors->accept(); });
        // Then OK in the BODY dialog, once the colour dialog has closed.
        Later([] {
          // The script has no step left when the BODY dialog is on top again, so its OK is queued
          // from here. The 20 ms let the colour dialog close first; if it were still on top, the
          // cast would give null and nothing would be clicked.
          QTimer::singleShot(20, [] {
            if (auto* dlg = qobject_cast<CBodyTagDlg*>(QApplication::activeModalWidget()))
              dlg->findChild<QPushButton*>("IDOK")->click();
          });
        });
      },
  });
  EXPECT_TRUE(view.HandleCommand(ID_INSERT_BODY));
  EXPECT_EQ(Marked(), "<BODY BGCOLOR=\"#FF8000\">\r\nabc\r\n</BODY>|");
  EXPECT_EQ(test::StyledForm(Text()),
            "{TAG}<BODY BGCOLOR={VALUE}\"#FF8000\"{TAG}>{TEXT}\r\nabc\r\n{TAG}</BODY>");
}

TEST_F(ViewCommands, CancelledDialogsChangeNothing) {
  Start("a[b]c");
  for (int id : {ID_INSERT_BODY, ID_INSERT_LINK, ID_INSERT_TABLE}) {
    // A new script for each command also forgets the last window, whose address the next dialog
    // could reuse.
    ModalScript script({[](QWidget* w) { Later([w] { QTest::keyClick(w, Qt::Key_Escape); }); }});
    EXPECT_TRUE(view.HandleCommand(id));
    EXPECT_EQ(Marked(), "a[b]c") << id;
  }
  // Cancelling must not leave even an empty undo step behind.
  EXPECT_FALSE(Text().CanUndo());
}

TEST_F(ViewCommands, LinkWrapsSelection) {
  Start("x[abc]y");
  ModalScript script({[](QWidget* w) {
    auto* dlg = qobject_cast<CLinkDlg*>(w);
    ASSERT_NE(dlg, nullptr);
    dlg->field()->setText("x.html");
    Later([dlg] { QTest::keyClick(dlg->field(), Qt::Key_Return); });
  }});
  EXPECT_TRUE(view.HandleCommand(ID_INSERT_LINK));
  EXPECT_EQ(Marked(), "x<A HREF=\"x.html\">abc</A>|y");
}

// One dialog per view; it keeps searching the view that opened it.
TEST(ViewFind, DialogBelongsToItsView) {
  CLumbrelView first{nullptr, nullptr, LUMBREL_DATA_DIR "/"};
  CLumbrelView second{nullptr, nullptr, LUMBREL_DATA_DIR "/"};
  first.GetSurface().SetText("abc abc");
  // The selected "abc" becomes the search text when the dialog opens.
  first.GetSurface().SetSel(0, 3);
  second.GetSurface().SetText("abc abc");
  first.show();
  second.show();

  EXPECT_TRUE(first.HandleCommand(ID_EDIT_FIND));
  CFindReplaceDialog* dlg = first.FindDialog();
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(dlg->GetFindString(), "abc");
  // No replace field exists while the dialog is in its find form.
  EXPECT_EQ(dlg->replaceField(), nullptr);
  EXPECT_TRUE(first.HandleCommand(ID_EDIT_REPLACE));
  // A replace command given while the find dialog is open keeps that dialog and opens no second
  // one.
  EXPECT_EQ(first.FindDialog(), dlg);

  // The other view is brought to the front so that a search following the active window would be
  // noticed. The match after 0 to 3 in the first view is 4 to 7, and the second view's caret stays
  // at 0.
  second.activateWindow();
  dlg->findNextButton()->click();
  EXPECT_EQ(first.GetSurface().GetSel(), (Selection{4, 7}));
  EXPECT_EQ(second.GetSurface().GetSel(), (Selection{0, 0}));

  dlg->cancelButton()->click();
  EXPECT_EQ(first.FindDialog(), nullptr);
  // Carries out pending deferred deletions now, as no event loop is running here to do it.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // A different selection shows that the reopened dialog is a fresh one: it must start with "a"
  // and not with the earlier "abc".
  first.GetSurface().SetSel(0, 1);
  EXPECT_TRUE(first.HandleCommand(ID_EDIT_REPLACE));
  ASSERT_NE(first.FindDialog(), nullptr);
  EXPECT_EQ(first.FindDialog()->GetFindString(), "a");
  EXPECT_NE(first.FindDialog()->replaceField(), nullptr);
}

TEST(ViewFind, ReplaceAllThroughTheDialog) {
  CLumbrelView view{nullptr, nullptr, LUMBREL_DATA_DIR "/"};
  view.GetSurface().SetText("a-b-c");
  view.show();
  ASSERT_TRUE(view.HandleCommand(ID_EDIT_REPLACE));
  CFindReplaceDialog* dlg = view.FindDialog();
  ASSERT_NE(dlg, nullptr);
  dlg->findField()->setText("-");
  // The replacement contains the search text. Replaced text must not be searched again, or the run
  // would not end; the two matches in "a-b-c" give "a+-b+-c".
  dlg->replaceField()->setText("+-");
  test::MessageBoxAnswerer answerer;
  dlg->replaceAllButton()->click();
  EXPECT_EQ(view.GetSurface().GetText(), "a+-b+-c");
  // A replacement that found something shows no message, so the single text checked at the end
  // comes from the search for "z".
  EXPECT_TRUE(answerer.seen.empty());
  dlg->findField()->setText("z");
  dlg->replaceAllButton()->click();
  EXPECT_EQ(answerer.Texts(), std::vector<std::string>{"該当する文字列はありません"});
}

}  // namespace
}  // namespace lumbrel
