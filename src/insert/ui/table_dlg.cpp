// SPDX-License-Identifier: GPL-3.0-or-later
#include "insert/ui/table_dlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "insert/link_table.h"
#include "insert/ui/app_message_box.h"
#include "insert/ui/dialog_template.h"

namespace lumbrel {

namespace {

// Template 136, in the order of kTableDlgFields.
constexpr DlgRect kEdits[2] = {{26, 7, 35, 13}, {26, 29, 35, 13}};
// Same index order as kEdits: label f shares the top of edit f (7 for columns, 29 for rows), so a
// moved edit needs its label moved too.
constexpr DlgRect kLabels[2] = {{7, 7, 15, 13}, {7, 29, 18, 13}};

}  // namespace

CTableDlg::CTableDlg(QWidget* parent) : QDialog(parent) {
  SetUpDialogFrame(*this, "ﾀﾞｲｱﾛｸﾞ", "ＭＳ Ｐゴシック", 9, 131, 49);
  for (int f = 0; f < 2; ++f) {
    m_edits[f] = new QLineEdit(QStringLiteral("0"), this);
    m_edits[f]->setObjectName(QStringLiteral("edit%1").arg(kTableDlgFields[f].editId));
    PlaceControl(*this, *m_edits[f], kEdits[f]);
  }
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("IDOK"));
  ok->setDefault(true);
  PlaceControl(*this, *ok, {75, 7, 50, 14});
  auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
  cancel->setObjectName(QStringLiteral("IDCANCEL"));
  PlaceControl(*this, *cancel, {75, 28, 50, 14});
  for (int f = 0; f < 2; ++f) {
    const std::string_view text = kTableDlgFields[f].label;
    auto* label = new QLabel(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), this);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PlaceControl(*this, *label, kLabels[f]);
  }
  // Enter presses the focused button, OK while an edit has the focus.
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  setTabOrder(m_edits[0], m_edits[1]);
  // Each call puts its second widget right after its first, so the calls must follow the chain in
  // order: columns, rows, OK, Cancel.
  setTabOrder(m_edits[1], ok);
  setTabOrder(ok, cancel);
  m_edits[0]->setFocus();
  // With the opening 0 selected, the first digit typed replaces it instead of being added to it.
  m_edits[0]->selectAll();
}

// The OK button's clicked signal arrives here because accept is virtual. The base accept, which
// closes the dialog, runs only once both texts have passed.
void CTableDlg::accept() {
  const TableDlgCheck check =
      CheckTableDlg(m_edits[0]->text().toStdString(), m_edits[1]->text().toStdString());
  if (check.error) {
    ShowAppMessage(this, check.error->message);
    // The error's field is used as an index into m_edits, so it must be 0 (columns) or 1 (rows).
    QLineEdit* bad = m_edits[check.error->field];
    bad->setFocus();
    bad->selectAll();
    return;
  }
  // Stored before the base call, since that call emits accepted() and listeners may read both
  // values.
  m_columns = check.values->columns;
  m_rows = check.values->rows;
  QDialog::accept();
}

}  // namespace lumbrel
