// CChildFrame: one document window inside the main frame, holding one view.
// Its caption is the document's title; closing it asks the document manager
// first (the save question when this is the document's last window).
#pragma once

#include <QMdiSubWindow>
#include <functional>

namespace lumbrel {

class CLumbrelView;

class CChildFrame : public QMdiSubWindow {
  Q_OBJECT

 public:
  // Takes ownership of the view.
  explicit CChildFrame(CLumbrelView* view, QWidget* parent = nullptr);

  CLumbrelView* GetView() const { return m_view; }
  // Asked before the window closes; false keeps it open.
  void SetCanClose(std::function<bool(CChildFrame*)> canClose) { m_canClose = std::move(canClose); }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  CLumbrelView* m_view;
  std::function<bool(CChildFrame*)> m_canClose;
};

}  // namespace lumbrel
