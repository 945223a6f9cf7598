// SPDX-License-Identifier: GPL-3.0-or-later
#include "insert/ui/body_tag_dlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "insert/ui/app_message_box.h"
#include "insert/ui/dialog_template.h"

namespace lumbrel {

namespace {

// Template 133, in the order of kBodyTagFields: the edit and the button or
// label beside it.
struct BodyRowLayout {
  DlgRect edit;
  DlgRect side;
};
constexpr BodyRowLayout kRows[kBodyFieldCount] = {
    {{7, 7, 54, 14}, {65, 7, 54, 14}},   {{7, 30, 54, 14}, {65, 30, 54, 14}},
    {{7, 53, 54, 14}, {65, 53, 54, 14}}, {{7, 76, 54, 14}, {65, 76, 54, 14}},
    {{7, 99, 54, 14}, {66, 99, 54, 14}}, {{7, 122, 54, 14}, {65, 122, 54, 14}},
};
constexpr DlgRect kOk{130, 7, 50, 14};
constexpr DlgRect kCancel{130, 29, 50, 14};

}  // namespace

CBodyTagDlg::CBodyTagDlg(ColorPicker& picker, QWidget* parent) : QDialog(parent), m_picker(picker) {
  SetUpDialogFrame(*this, "BODYタグ", "ＭＳ Ｐゴシック", 9, 187, 143);
  for (int i = 0; i < kBodyFieldCount; ++i) {
    const BodyTagField& f = kBodyTagFields[i];
    const QString caption = QString::fromUtf8(f.attribute.data(), static_cast<qsizetype>(f.attribute.size()));
    m_edits[i] = new QLineEdit(this);
    m_edits[i]->setObjectName(QStringLiteral("edit%1").arg(f.editId));
    if (f.maxChars > 0) m_edits[i]->setMaxLength(f.maxChars);
    PlaceControl(*this, *m_edits[i], kRows[i].edit);
    if (f.buttonId) {
      m_buttons[i] = new QPushButton(caption, this);
      m_buttons[i]->setObjectName(QStringLiteral("button%1").arg(f.buttonId));
      PlaceControl(*this, *m_buttons[i], kRows[i].side);
      connect(m_buttons[i], &QPushButton::clicked, this, [this, i] { OnColorButton(i); });
    } else {
      auto* label = new QLabel(caption, this);
      label->setAlignment(Qt::AlignCenter);
      PlaceControl(*this, *label, kRows[i].side);
    }
  }
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("IDOK"));
  ok->setDefault(true);
  PlaceControl(*this, *ok, kOk);
  auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
  cancel->setObjectName(QStringLiteral("IDCANCEL"));
  PlaceControl(*this, *cancel, kCancel);
  // Every button keeps Qt's auto-default: Enter presses the focused button,
  // and OK while an edit has the focus.
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  // Tab order of the template: each edit, then its button.
  QWidget* prev = nullptr;
  for (int i = 0; i < kBodyFieldCount; ++i) {
    for (QWidget* w : {static_cast<QWidget*>(m_edits[i]), static_cast<QWidget*>(m_buttons[i])}) {
      if (!w) continue;
      if (prev) setTabOrder(prev, w);
      prev = w;
    }
  }
  setTabOrder(prev, ok);
  setTabOrder(ok, cancel);
  m_edits[0]->setFocus();
}

void CBodyTagDlg::OnColorButton(int index) {
  if (const std::optional<COLORREF> c = m_picker.PickColor())
    m_edits[index]->setText(QString::fromStdString(FormatHtmlColor(*c)));
}

void CBodyTagDlg::accept() {
  BodyTagValues values;
  for (int i = 0; i < kBodyFieldCount; ++i) values[i] = m_edits[i]->text().toStdString();
  // The input limit normally keeps these fields short; the check at OK is
  // the exchange's own and stops it at the first field over its limit.
  if (const std::optional<int> bad = FindOverlongBodyField(values)) {
    ShowAppMessage(this, TooManyCharsMessage(kBodyTagFields[*bad].maxChars));
    m_edits[*bad]->setFocus();
    m_edits[*bad]->selectAll();
    return;
  }
  m_values = std::move(values);
  QDialog::accept();
}

}  // namespace lumbrel
