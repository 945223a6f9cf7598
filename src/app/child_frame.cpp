// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/child_frame.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMenu>
#include <QStatusTipEvent>

#include "app/res_qt.h"
#include "editor/ui/lumbrel_view.h"
#include "res/command_table.h"
#include "res/document_window_menu.h"

namespace lumbrel {

namespace {

// The items Qt's own window menu starts with, by their wording before
// translation. Those for moving and sizing start Qt's keyboard mode, which
// only they can, so they are kept and given the program's texts.
struct QtItem {
  const char* text;
  int command;  // 0: not one of the program's
};
constexpr QtItem kQtItems[] = {
    {"&Restore", SC_RESTORE},     {"&Move", SC_MOVE}, {"&Size", SC_SIZE}, {"Mi&nimize", SC_MINIMIZE},
    {"Ma&ximize", SC_MAXIMIZE}, {"&Close", SC_CLOSE}, {"Stay on &Top", 0},
};

int QtItemCommand(const QAction* a) {
  for (const QtItem& item : kQtItems)
    if (a->text() == QCoreApplication::translate("QMdiSubWindow", item.text)) return item.command;
  return 0;
}

}  // namespace

CChildFrame::CChildFrame(CLumbrelView* view, QWidget* parent) : QMdiSubWindow(parent), m_view(view) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWidget(view);
  setWindowIcon(LoadIcon(IDR_LUMBRELTYPE));
  BuildSystemMenu();
}

void CChildFrame::BuildSystemMenu() {
  QMenu* menu = systemMenu();
  if (!menu) return;
  for (QAction* a : menu->actions()) {
    menu->removeAction(a);
    if (const int command = QtItemCommand(a)) m_sysActions.insert(command, a);
  }
  for (const WindowMenuItem& item : DocumentWindowMenu()) {
    if (item.command == 0) {
      menu->addSeparator();
      continue;
    }
    QAction* a = m_sysActions.value(item.command);
    if (!a) {
      a = new QAction(this);
      connect(a, &QAction::triggered, this, [this, command = item.command] { OnSysCommand(command); });
      m_sysActions.insert(item.command, a);
    }
    a->setText(Str(item.text));
    a->setIcon(QIcon());
    // The key is the main frame's, for every document window at once.
    a->setShortcuts({});
    a->setStatusTip(LoadQString(WindowCommandPrompt(item.command)));
    menu->addAction(a);
  }
  // The menu is a window of its own, so its prompts would stop there: they
  // are handed to this window, on their way to the main frame's status bar.
  connect(menu, &QMenu::hovered, this, [this](QAction* a) {
    QStatusTipEvent tip(a->statusTip());
    QCoreApplication::sendEvent(this, &tip);
  });
  connect(menu, &QMenu::aboutToHide, this, [this] {
    QStatusTipEvent tip{QString()};
    QCoreApplication::sendEvent(this, &tip);
  });
}

void CChildFrame::OnSysCommand(int command) {
  switch (command) {
    case SC_NEXTWINDOW:
    case SC_PREVWINDOW:
      SwitchWindow(command == SC_NEXTWINDOW);
      return;
    case SC_CLOSE:
      close();
      return;
  }
  if (QAction* a = m_sysActions.value(command); a && a->isEnabled()) a->trigger();
}

// Next: the window behind this one comes forward and this one goes to the
// back, so that repeating it visits every window. Previous: the window at
// the back comes forward, undoing a Next.
void CChildFrame::SwitchWindow(bool next) {
  QMdiArea* area = mdiArea();
  if (!area) return;
  const QList<QMdiSubWindow*> stack = area->subWindowList(QMdiArea::StackingOrder);  // back first
  const qsizetype at = stack.indexOf(this);
  if (stack.size() < 2 || at < 0) return;
  if (next) {
    area->setActiveSubWindow(stack[at > 0 ? at - 1 : stack.size() - 1]);
    lower();
  } else {
    area->setActiveSubWindow(stack[at > 0 ? 0 : 1]);
  }
}

void CChildFrame::closeEvent(QCloseEvent* event) {
  if (m_canClose && !m_canClose(this)) {
    event->ignore();
    return;
  }
  QMdiSubWindow::closeEvent(event);
}

}  // namespace lumbrel
