// SPDX-License-Identifier: GPL-3.0-or-later
#include "insert/ui/link_dlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "insert/ui/dialog_template.h"

namespace lumbrel {

// Asks for a link target in one edit field and keeps the text only when OK is pressed. The frame
// comes first since it sets the font the controls are measured with.
CLinkDlg::CLinkDlg(QWidget* parent) : QDialog(parent), m_edit(new QLineEdit(this)) {
  SetUpDialogFrame(*this, "リンク", "ＭＳ Ｐゴシック", 9, 189, 49);
  m_edit->setObjectName(QStringLiteral("edit1011"));
  PlaceControl(*this, *m_edit, {7, 28, 175, 14});
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("IDOK"));
  ok->setDefault(true);
  PlaceControl(*this, *ok, {132, 7, 50, 14});
  auto* label = new QLabel(QStringLiteral("リンク先を指定してください。"), this);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  PlaceControl(*this, *label, {15, 7, 105, 13});
  // accept is virtual, so this reaches the override below, which stores the text before closing.
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  setTabOrder(m_edit, ok);
  m_edit->setFocus();
}

void CLinkDlg::accept() {
  // Cancelling never gets here, leaving the target empty.
  m_target = m_edit->text().toStdString();
  QDialog::accept();
}

}  // namespace lumbrel
