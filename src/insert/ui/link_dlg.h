// SPDX-License-Identifier: GPL-3.0-or-later
// CLinkDlg (template 134): the link target. OK only; Esc and the close box
// cancel.
#pragma once

#include <QDialog>
#include <string>

class QLineEdit;

namespace lumbrel {

class CLinkDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CLinkDlg(QWidget* parent = nullptr);

  // The held target, filled at OK.
  const std::string& target() const { return m_target; }
  QLineEdit* field() const { return m_edit; }

  void accept() override;

 private:
  std::string m_target;
  QLineEdit* m_edit;
};

}  // namespace lumbrel
