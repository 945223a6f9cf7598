// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/encoding_pane.h"

#include <QMenu>
#include <QMouseEvent>
#include <memory>

#include "editor/ui/lumbrel_doc.h"

namespace lumbrel {

namespace {

QString Name(const TextEncoding& e) { return QString::fromStdString(DisplayName(e)); }

const char* const kBytesTip =
    "どの文字コードとしても元のバイトに戻せないため、ファイルのバイトをそのまま開いています。\n"
    "保存してもバイトは変わりません。";

}  // namespace

CEncodingPane::CEncodingPane(QWidget* parent) : QLabel(parent) {
  setObjectName(QStringLiteral("encodingPane"));
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setAlignment(Qt::AlignCenter);
  setMinimumWidth(fontMetrics().horizontalAdvance(Name(kUtf16LeBom)) + 8);
}

void CEncodingPane::ShowDocument(CLumbrelDoc* doc) {
  m_doc = doc;
  const QString text = doc ? Name(doc->GetEncoding()) : QString();
  if (text != this->text()) setText(text);
  setToolTip(doc && doc->GetEncoding().IsBytes() ? QString::fromUtf8(kBytesTip) : QString());
}

QMenu* CEncodingPane::CreateMenu(QWidget* parent) {
  auto* menu = new QMenu(parent);
  if (!m_doc) return menu;
  QPointer<CLumbrelDoc> doc = m_doc;
  const TextEncoding current = doc->GetEncoding();
  QMenu* reopen = menu->addMenu(QStringLiteral("文字コードを指定して開き直す(&R)"));
  reopen->setEnabled(!doc->GetPathName().isEmpty());
  QMenu* save = menu->addMenu(QStringLiteral("文字コードを指定して保存(&S)"));
  std::vector<TextEncoding> reopenList = ChoosableEncodings();
  reopenList.push_back(kBytes);
  for (const TextEncoding& e : reopenList) {
    QAction* a = reopen->addAction(Name(e));
    a->setCheckable(true);
    a->setChecked(e == current);
    connect(a, &QAction::triggered, this, [this, doc, e] {
      if (doc) emit reopenRequested(doc, e);
    });
  }
  for (const TextEncoding& e : ChoosableEncodings()) {
    QAction* a = save->addAction(Name(e));
    a->setCheckable(true);
    a->setChecked(e == current);
    connect(a, &QAction::triggered, this, [this, doc, e] {
      if (doc) emit saveRequested(doc, e);
    });
  }
  return menu;
}

void CEncodingPane::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !m_doc) return QLabel::mousePressEvent(event);
  std::unique_ptr<QMenu> menu(CreateMenu(this));
  menu->exec(mapToGlobal(QPoint(0, 0)) - QPoint(0, menu->sizeHint().height()));
}

}  // namespace lumbrel
