// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_list_menu.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>

#include "app/menu_marks.h"
#include "app/res_qt.h"
#include "app/window_list_dlg.h"
#include "res/document_window_menu.h"

namespace lumbrel {

// Adds the open windows of an MDI area to a menu and activates the one picked. Fill runs just
// before the menu shows: it drops the entries it added last time, kept in m_actions, and leaves
// the menu's other commands alone. Past the listed limit it adds an entry leading to ChooseWindow,
// which maps a dialog row back to a window.
CWindowListMenu::CWindowListMenu(QMenu* menu, QMdiArea* area) : QObject(menu), m_menu(menu), m_area(area) {
  connect(menu, &QMenu::aboutToShow, this, &CWindowListMenu::Fill);
}

void CWindowListMenu::Fill() {
  for (QAction* a : m_actions) {
    m_menu->removeAction(a);
    // removeAction only takes the entry off the menu; the object itself goes later, from the event
    // loop.
    a->deleteLater();
  }
  m_actions.clear();
  const QList<QMdiSubWindow*> windows = m_area->subWindowList();
  if (windows.isEmpty()) return;
  m_actions.append(m_menu->addSeparator());
  // Is -1 when no window is current, and then no entry is marked.
  const auto active = static_cast<int>(windows.indexOf(m_area->currentSubWindow()));
  int number = 0;
  for (int i : WindowMenuWindows(static_cast<int>(windows.size()), active)) {
    QMdiSubWindow* w = windows[i];
    // The number is the place in the menu, not the window's index: index 11 listed ninth shows 9.
    QAction* a = m_menu->addAction(Str(NumberedEntryText(++number, w->windowTitle().toStdString())));
    if (i == active) MarkAsCurrent(a);
    a->setStatusTip(LoadQString(AFX_IDS_WINDOW_PROMPT));
    // The guarded pointer turns null if the window is destroyed before the entry is triggered.
    connect(a, &QAction::triggered, this, [this, w = QPointer<QMdiSubWindow>(w)] {
      if (w) m_area->setActiveSubWindow(w);
    });
    m_actions.append(a);
  }
  if (windows.size() > kWindowMenuListed) {
    QAction* more = m_menu->addAction(ProgramQText(ProgramText::MoreWindowsEntry));
    more->setStatusTip(LoadQString(AFX_IDS_WINDOW_PROMPT));
    connect(more, &QAction::triggered, this, &CWindowListMenu::ChooseWindow);
    m_actions.append(more);
  }
}

void CWindowListMenu::ChooseWindow() {
  const QList<QMdiSubWindow*> windows = m_area->subWindowList();
  QStringList titles;
  for (const QMdiSubWindow* w : windows) titles.append(w->windowTitle());
  // A window may go while the list is up.
  const QList<QPointer<QMdiSubWindow>> kept(windows.begin(), windows.end());
  CWindowListDlg dlg(titles, static_cast<int>(windows.indexOf(m_area->currentSubWindow())), m_area->window());
  // OK with no row selected gives -1, which must not index the kept windows.
  if (dlg.exec() != QDialog::Accepted || dlg.Chosen() < 0 || dlg.Chosen() >= kept.size()) return;
  if (QMdiSubWindow* w = kept[dlg.Chosen()]) m_area->setActiveSubWindow(w);
}

}  // namespace lumbrel
