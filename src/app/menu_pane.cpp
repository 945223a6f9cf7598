// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/menu_pane.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QStatusBar>
#include <QToolTip>
#include <algorithm>
#include <memory>

#include "insert/ui/message_text_wrap.h"

namespace lumbrel {

// Shows a menu that the subclass makes anew for each request. A left click, a context-menu request
// and a direct call all end in PopUpMenu, which takes the menu from CreateMenu and places it with
// MenuPositionAbove. CreateStatusBarMenu gathers its entries from the same CreateMenu, so both
// ways offer the same ones.
CMenuPane::CMenuPane(QWidget* parent) : QLabel(parent) {
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setAlignment(Qt::AlignCenter);
  setCursor(Qt::PointingHandCursor);
}

void CMenuPane::SetTip(const QString& text) {
  // Lines about as wide as a message box's.
  constexpr int kTipWidth = 400;
  const QString tip = WrappedText(text, QFontMetrics(QToolTip::font()), kTipWidth);
  if (tip != toolTip()) setToolTip(tip);
}

void CMenuPane::PopUpMenu() {
  // The pane is the menu's parent, but waiting for the pane to go would pile up one menu a click.
  std::unique_ptr<QMenu> menu(CreateMenu(this));
  if (menu->isEmpty()) return;
  menu->exec(MenuPositionAbove(this, menu->sizeHint()));
}

void CMenuPane::mousePressEvent(QMouseEvent* event) {
  // The right button is left to contextMenuEvent, so that one click does not open the menu twice.
  if (event->button() != Qt::LeftButton) return QLabel::mousePressEvent(event);
  PopUpMenu();
}

void CMenuPane::contextMenuEvent(QContextMenuEvent* event) {
  event->accept();
  PopUpMenu();
}

QMenu* CreateStatusBarMenu(QStatusBar* bar, QWidget* parent) {
  auto* menu = new QMenu(parent);
  // In the order the panes stand, left to right.
  QList<CMenuPane*> panes = bar->findChildren<CMenuPane*>();
  std::sort(panes.begin(), panes.end(), [](const CMenuPane* a, const CMenuPane* b) { return a->x() < b->x(); });
  for (CMenuPane* pane : panes) {
    // isHidden is true for a pane hidden on purpose; isVisible would also fail while the window
    // itself is not shown.
    if (pane->isHidden()) continue;
    QMenu* own = pane->CreateMenu(menu);
    if (own->isEmpty()) continue;
    if (!menu->isEmpty()) menu->addSeparator();
    // The actions stay the pane menu's, which lives as long as this one.
    menu->addActions(own->actions());
  }
  return menu;
}

QPoint MenuPositionAbove(const QWidget* pane, const QSize& size) {
  QPoint at = pane->mapToGlobal(QPoint(0, 0)) - QPoint(0, size.height());
  if (const QScreen* screen = pane->screen()) {
    const QRect avail = screen->availableGeometry();
    // std::clamp needs an upper bound no smaller than the lower one, which a menu wider than the
    // screen would break.
    at.setX(std::clamp(at.x(), avail.left(), std::max(avail.left(), avail.right() - size.width())));
    // With no room above, the menu opens below the pane.
    if (at.y() < avail.top()) at.setY(pane->mapToGlobal(QPoint(0, pane->height())).y());
  }
  return at;
}

}  // namespace lumbrel
