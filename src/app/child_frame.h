// SPDX-License-Identifier: GPL-3.0-or-later
// CChildFrame: one document window inside the main frame, holding one view.
// Its caption is the document's title; closing it asks the document manager
// first (the save question when this is the document's last window). Its
// own menu holds the window commands, each with its prompt.
#pragma once

#include <QMap>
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

  // Runs a window command (SC_CLOSE, SC_NEXTWINDOW and the rest) as its
  // menu item would, whether or not the item is shown.
  void OnSysCommand(int command);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildSystemMenu();
  void SwitchWindow(bool next);

  CLumbrelView* m_view;
  std::function<bool(CChildFrame*)> m_canClose;
  // The menu's item for each window command.
  QMap<int, QAction*> m_sysActions;
};

}  // namespace lumbrel
