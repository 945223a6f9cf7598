// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_list_dlg.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "app/res_qt.h"
#include "insert/ui/dialog_template.h"

namespace lumbrel {

// Lays out a fixed list dialog in template units and reports the picked row. The titles go into
// the list unsorted, so a row number is also an index into the caller's titles.
CWindowListDlg::CWindowListDlg(const QStringList& titles, int current, QWidget* parent)
    : QDialog(parent), m_list(new QListWidget(this)) {
  SetUpDialogFrame(*this, RawText(ProgramText::MoreWindowsTitle).data(), "ＭＳ Ｐゴシック", 9, 221, 114);
  auto* label = new QLabel(ProgramQText(ProgramText::MoreWindowsLabel), this);
  label->setBuddy(m_list);
  PlaceControl(*this, *label, {7, 7, 150, 9});
  m_list->addItems(titles);
  // A current of -1 leaves no row selected.
  m_list->setCurrentRow(current);
  PlaceControl(*this, *m_list, {7, 18, 150, 89});
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("IDOK"));
  ok->setDefault(true);
  PlaceControl(*this, *ok, {164, 7, 50, 14});
  auto* cancel = new QPushButton(ProgramQText(ProgramText::ButtonCancel), this);
  cancel->setObjectName(QStringLiteral("IDCANCEL"));
  PlaceControl(*this, *cancel, {164, 24, 50, 14});
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // The double click reaches the override of accept below, as the OK button does, so both record
  // the row.
  connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  m_list->setFocus();
}

void CWindowListDlg::accept() {
  // Read before the base class ends the dialog; it is -1 when no row is selected.
  m_chosen = m_list->currentRow();
  QDialog::accept();
}

}  // namespace lumbrel
