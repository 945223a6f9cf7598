// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/line_end_pane.h"

#include <QMenu>

#include "app/menu_marks.h"
#include "app/res_qt.h"

namespace lumbrel {

namespace {

QString Name(LineEndMode mode) { return QString::fromUtf8(LineEndModeName(mode).data(), LineEndModeName(mode).size()); }

// False both for no document and for one kept as its bytes; text, tip, cursor and menu all follow
// this one test.
bool Shown(const CLumbrelDoc* doc) { return doc && doc->GetLineEndMode() != LineEndMode::AsIs; }

}  // namespace

CLineEndPane::CLineEndPane(QWidget* parent) : CMenuPane(parent) {
  setObjectName(QStringLiteral("lineEndPane"));
  // Room for the CRLF name plus 8 pixels, so the pane does not shrink when its text is shorter or
  // empty.
  setMinimumWidth(fontMetrics().horizontalAdvance(Name(LineEndMode::CrLf)) + 8);
}

void CLineEndPane::ShowDocument(CLumbrelDoc* doc) {
  m_doc = doc;
  const QString text = Shown(doc) ? Name(doc->GetLineEndMode()) : QString();
  // The main frame calls this on every timed update, so unchanged text is not set again.
  if (text != this->text()) setText(text);
  SetTip(Shown(doc) ? ProgramQText(ProgramText::LineEndPaneTip, {text}) : QString());
  setCursor(Shown(doc) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

QMenu* CLineEndPane::CreateMenu(QWidget* parent) {
  auto* menu = new QMenu(parent);
  if (!Shown(m_doc)) return menu;
  // Captured by value, so the entries save the document the menu was made for even if the pane has
  // moved on. It turns null if that document is deleted, and the entry then does nothing.
  QPointer<CLumbrelDoc> doc = m_doc;
  struct Entry {
    LineEndMode mode;
    ProgramText text;
  };
  for (const Entry& e : {Entry{LineEndMode::CrLf, ProgramText::SaveWithCrLfMenu},
                         Entry{LineEndMode::Lf, ProgramText::SaveWithLfMenu}}) {
    QAction* a = menu->addAction(ProgramQText(e.text));
    if (e.mode == doc->GetLineEndMode()) MarkAsCurrent(a);
    connect(a, &QAction::triggered, this, [this, doc, mode = e.mode] {
      if (doc) emit saveRequested(doc, mode);
    });
  }
  return menu;
}

}  // namespace lumbrel
