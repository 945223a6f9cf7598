// SPDX-License-Identifier: GPL-3.0-or-later
// The Window menu's part the framework adds after its commands: the open
// document windows, at most nine, numbered 1 to 9 as access keys, the
// active one marked; with more open, one entry opening the list of them
// all. Refilled each time the menu opens.
#pragma once

#include <QList>
#include <QObject>

class QAction;
class QMdiArea;
class QMenu;

namespace lumbrel {

class CWindowListMenu : public QObject {
  Q_OBJECT

 public:
  CWindowListMenu(QMenu* menu, QMdiArea* area);

  // The list of all windows; the one chosen becomes active.
  void ChooseWindow();

 private:
  void Fill();

  QMenu* m_menu;
  QMdiArea* m_area;
  QList<QAction*> m_actions;
};

}  // namespace lumbrel
