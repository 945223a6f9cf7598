#include "app/child_frame.h"

#include <QCloseEvent>

#include "app/res_qt.h"
#include "editor/ui/lumbrel_view.h"
#include "res/command_table.h"

namespace lumbrel {

CChildFrame::CChildFrame(CLumbrelView* view, QWidget* parent) : QMdiSubWindow(parent), m_view(view) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWidget(view);
  setWindowIcon(LoadIcon(IDR_LUMBRELTYPE));
}

void CChildFrame::closeEvent(QCloseEvent* event) {
  if (m_canClose && !m_canClose(this)) {
    event->ignore();
    return;
  }
  QMdiSubWindow::closeEvent(event);
}

}  // namespace lumbrel
