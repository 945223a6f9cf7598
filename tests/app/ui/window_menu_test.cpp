// SPDX-License-Identifier: GPL-3.0-or-later
// The Window menu with more windows than it lists: nine numbered entries
// whose numbers are their access keys, the active window marked alone, and
// one entry opening the list of them all.
#include <QActionGroup>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QSet>

#include "app/window_list_dlg.h"
#include "app_fixture.h"
#include "res/command_table.h"

namespace lumbrel::test {
namespace {

using WindowMenuTest = AppTest;

struct Entry {
  QString text;
  bool marked;
};

// The entries after the Window menu's commands, as it shows them now.
QList<Entry> WindowEntries(CMainFrame* frame, QList<QAction*>* actions = nullptr) {
  QMenu* menu = frame->PopupMenu(IDR_LUMBRELTYPE, 4);
  emit menu->aboutToShow();
  QList<Entry> entries;
  bool past = false;
  for (QAction* a : menu->actions()) {
    if (a->isSeparator()) {
      past = true;
      continue;
    }
    if (!past) {
      EXPECT_FALSE(a->isChecked()) << a->text().toStdString();
      continue;
    }
    // A mark is one-of-many: checked in an exclusive group; no entry is a
    // check box waiting to be ticked.
    EXPECT_EQ(a->isCheckable(), a->isChecked()) << a->text().toStdString();
    if (a->isChecked()) {
      EXPECT_TRUE(a->actionGroup() && a->actionGroup()->isExclusive());
    }
    entries.append({a->text(), a->isChecked()});
    if (actions) actions->append(a);
  }
  return entries;
}

TEST_F(WindowMenuTest, TwelveDocumentsNineEntriesAndTheList) {
  ASSERT_TRUE(Start());
  for (int i = 2; i <= 12; ++i) m_app->DocManager()->OnFileNew();
  Settle();
  QMdiArea* area = Frame()->MdiArea();
  ASSERT_EQ(area->subWindowList().size(), 12);

  // The twelfth is active: it takes the ninth place, so its mark shows.
  QList<Entry> entries = WindowEntries(Frame());
  ASSERT_EQ(entries.size(), 10);
  QSet<QChar> keys;
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE(entries[i].text.toStdString());
    EXPECT_TRUE(entries[i].text.startsWith(QStringLiteral("&%1 ").arg(i + 1)));
    keys.insert(entries[i].text[1]);
    const QString title = QStringLiteral("無題%1").arg(i < 8 ? i + 1 : 12);
    EXPECT_EQ(entries[i].text.section(' ', 1), title);
    EXPECT_EQ(entries[i].marked, i == 8);
  }
  EXPECT_EQ(keys.size(), 9) << "one access key each";
  EXPECT_EQ(entries[9].text, "ｳｨﾝﾄﾞｳの選択(&W)...");
  EXPECT_FALSE(entries[9].marked);

  // One within the nine active: the first nine in order, that one marked.
  area->setActiveSubWindow(area->subWindowList()[2]);
  entries = WindowEntries(Frame());
  ASSERT_EQ(entries.size(), 10);
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(entries[i].text, QStringLiteral("&%1 無題%1").arg(i + 1));
    EXPECT_EQ(entries[i].marked, i == 2);
  }

  // The list holds all twelve, the active one chosen; OK on another makes
  // it active.
  QStringList listed;
  int selected = -1;
  ModalAnswerer answers;
  answers.Queue([&](QWidget* w) {
    auto* dlg = qobject_cast<CWindowListDlg*>(w);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->windowTitle(), "ｳｨﾝﾄﾞｳの選択");
    auto* list = dlg->findChild<QListWidget*>();
    for (int i = 0; i < list->count(); ++i) listed.append(list->item(i)->text());
    selected = list->currentRow();
    list->setCurrentRow(10);
    dlg->findChild<QPushButton*>("IDOK")->click();
  });
  QList<QAction*> actions;
  WindowEntries(Frame(), &actions);
  actions.back()->trigger();
  Settle();
  ASSERT_EQ(answers.answered, 1);
  EXPECT_EQ(listed.size(), 12);
  EXPECT_EQ(listed.value(11), "無題12");
  EXPECT_EQ(selected, 2);
  EXPECT_EQ(area->currentSubWindow(), area->subWindowList()[10]);
  entries = WindowEntries(Frame());
  EXPECT_EQ(entries[8].text, "&9 無題11");
  EXPECT_TRUE(entries[8].marked);
}

TEST_F(WindowMenuTest, NineOrFewerHaveNoListEntry) {
  ASSERT_TRUE(Start());
  for (int i = 2; i <= 9; ++i) m_app->DocManager()->OnFileNew();
  Settle();
  const QList<Entry> entries = WindowEntries(Frame());
  ASSERT_EQ(entries.size(), 9);
  EXPECT_EQ(entries.back().text, "&9 無題9");
  EXPECT_TRUE(entries.back().marked);
}

}  // namespace
}  // namespace lumbrel::test
