// SPDX-License-Identifier: GPL-3.0-or-later
// A status-bar pane that offers a menu: it looks like the other panes,
// shows a pointing hand, a tooltip saying what it offers, and brings up its
// menu above itself on a click (either button). The status bar's menu, which
// a key of the main frame opens, holds the entries of every such pane in the
// order they stand, so each is reachable from the keyboard too.
#pragma once

#include <QLabel>

class QMenu;
class QStatusBar;

namespace lumbrel {

class CMenuPane : public QLabel {
  Q_OBJECT

 public:
  explicit CMenuPane(QWidget* parent = nullptr);

  // The menu a click brings up; owned by the caller. Empty when the pane
  // has nothing to offer now.
  virtual QMenu* CreateMenu(QWidget* parent) = 0;

  // Brings the menu up above the pane, as a click does.
  void PopUpMenu();

 protected:
  // Sets the tooltip, its lines broken between phrases as a box's are.
  void SetTip(const QString& text);

  void mousePressEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
};

// The entries of every menu pane of the bar, one pane's after another's
// with a separator between; owned by the caller.
QMenu* CreateStatusBarMenu(QStatusBar* bar, QWidget* parent);

// Where a menu of `size` opens for a pane: above it, its left edges in
// line, inside the screen.
QPoint MenuPositionAbove(const QWidget* pane, const QSize& size);

}  // namespace lumbrel
