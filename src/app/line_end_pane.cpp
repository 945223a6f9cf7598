// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/line_end_pane.h"

#include <QActionGroup>
#include <QMenu>
#include <QMouseEvent>
#include <memory>

namespace lumbrel {

namespace {

QString Name(LineEndMode mode) { return QString::fromUtf8(LineEndModeName(mode).data(), LineEndModeName(mode).size()); }

bool Shown(const CLumbrelDoc* doc) { return doc && doc->GetLineEndMode() != LineEndMode::AsIs; }

const char* const kTip = "保存するときの改行コード: %1\nクリックすると、改行コードを指定して保存できます。";

}  // namespace

CLineEndPane::CLineEndPane(QWidget* parent) : QLabel(parent) {
  setObjectName(QStringLiteral("lineEndPane"));
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setAlignment(Qt::AlignCenter);
  setMinimumWidth(fontMetrics().horizontalAdvance(Name(LineEndMode::CrLf)) + 8);
}

void CLineEndPane::ShowDocument(CLumbrelDoc* doc) {
  m_doc = doc;
  const QString text = Shown(doc) ? Name(doc->GetLineEndMode()) : QString();
  if (text != this->text()) setText(text);
  setToolTip(Shown(doc) ? QString::fromUtf8(kTip).arg(text) : QString());
  setCursor(Shown(doc) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

QMenu* CLineEndPane::CreateMenu(QWidget* parent) {
  auto* menu = new QMenu(parent);
  if (!Shown(m_doc)) return menu;
  QPointer<CLumbrelDoc> doc = m_doc;
  auto* group = new QActionGroup(menu);
  struct Entry {
    LineEndMode mode;
    const char* text;
  };
  for (const Entry& e : {Entry{LineEndMode::CrLf, "CRLF で保存(&C)"}, Entry{LineEndMode::Lf, "LF で保存(&L)"}}) {
    QAction* a = menu->addAction(QString::fromUtf8(e.text));
    a->setCheckable(true);
    a->setChecked(e.mode == doc->GetLineEndMode());
    group->addAction(a);
    connect(a, &QAction::triggered, this, [this, doc, mode = e.mode] {
      if (doc) emit saveRequested(doc, mode);
    });
  }
  return menu;
}

void CLineEndPane::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !Shown(m_doc)) return QLabel::mousePressEvent(event);
  std::unique_ptr<QMenu> menu(CreateMenu(this));
  menu->exec(mapToGlobal(QPoint(0, 0)) - QPoint(0, menu->sizeHint().height()));
}

}  // namespace lumbrel
