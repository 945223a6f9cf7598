// SPDX-License-Identifier: GPL-3.0-or-later
// The completion list's window: a frameless list below the caret that never
// takes the keyboard focus, so typing goes on in the text control. It shows
// the rows the list decides and tells the list about clicks.
#pragma once

#include <QWidget>

#include "assist/completion_list.h"

class QListWidget;
class QListWidgetItem;

namespace lumbrel {

class CompletionPopup : public QWidget, public CompletionPopupWindow {
  Q_OBJECT

 public:
  // Created hidden; the list is told about it through SetWindow.
  explicit CompletionPopup(CCompletionListDlg& dlg, QWidget* parent = nullptr);
  ~CompletionPopup() override;

  void ShowAt(ScreenPoint topLeft) override;
  void HideWindow() override;
  void SetRows(const std::vector<std::string>& rows) override;
  void SetSelectedRow(int row) override;

  QListWidget& list() { return *m_list; }

 private:
  CCompletionListDlg& m_dlg;
  QListWidget* m_list;
  bool m_syncing = false;  // rows or selection set from the list's side
};

}  // namespace lumbrel
