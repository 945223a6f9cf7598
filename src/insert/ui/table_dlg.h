// SPDX-License-Identifier: GPL-3.0-or-later
// CTableDlg (template 136): columns and rows, both opening at 0. OK checks
// the columns and then the rows, each a whole number from 1 to 99; a field
// that fails gets the message, is selected, and the dialog stays open.
#pragma once

#include <QDialog>

class QLineEdit;

namespace lumbrel {

class CTableDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CTableDlg(QWidget* parent = nullptr);

  // The held values, filled at OK.
  int m_columns = 0;
  int m_rows = 0;

  QLineEdit* columnsField() const { return m_edits[0]; }
  QLineEdit* rowsField() const { return m_edits[1]; }

  void accept() override;

 private:
  QLineEdit* m_edits[2];
};

}  // namespace lumbrel
