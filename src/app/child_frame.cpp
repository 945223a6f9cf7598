#include "app/child_frame.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QStatusTipEvent>

#include "app/res_qt.h"
#include "editor/ui/lumbrel_view.h"
#include "res/command_table.h"

namespace lumbrel {

namespace {

// The window's own menu items, by the wording the window gives them before
// translation, and the prompt each shows in the status bar.
struct SystemItemPrompt {
  const char* item;
  int prompt;
};

constexpr SystemItemPrompt kSystemItemPrompts[] = {
    {"&Restore", AFX_IDS_SCRESTORE}, {"&Move", AFX_IDS_SCMOVE},         {"&Size", AFX_IDS_SCSIZE},
    {"Mi&nimize", AFX_IDS_SCMINIMIZE}, {"Ma&ximize", AFX_IDS_SCMAXIMIZE}, {"&Close", AFX_IDS_SCCLOSE},
};

void SetSystemMenuPrompts(QMenu* menu) {
  for (QAction* a : menu->actions()) {
    for (const SystemItemPrompt& p : kSystemItemPrompts)
      if (a->text() == QCoreApplication::translate("QMdiSubWindow", p.item)) a->setStatusTip(LoadQString(p.prompt));
  }
}

}  // namespace

CChildFrame::CChildFrame(CLumbrelView* view, QWidget* parent) : QMdiSubWindow(parent), m_view(view) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWidget(view);
  setWindowIcon(LoadIcon(IDR_LUMBRELTYPE));
  // The menu is a window of its own, so its prompts would stop there: they
  // are handed to this window, on their way to the main frame's status bar.
  if (QMenu* menu = systemMenu()) {
    SetSystemMenuPrompts(menu);
    connect(menu, &QMenu::hovered, this, [this](QAction* a) {
      QStatusTipEvent tip(a->statusTip());
      QCoreApplication::sendEvent(this, &tip);
    });
    connect(menu, &QMenu::aboutToHide, this, [this] {
      QStatusTipEvent tip{QString()};
      QCoreApplication::sendEvent(this, &tip);
    });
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
