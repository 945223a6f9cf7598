// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/encoding_pane.h"

#include <QMenu>
#include <functional>
#include <vector>

#include "app/menu_marks.h"
#include "app/res_qt.h"
#include "editor/ui/lumbrel_doc.h"

namespace lumbrel {

namespace {

// Shows a document's encoding in the status bar and builds the menu for changing it. ShowDocument
// sets the document that CreateMenu later reads; without one the menu is empty. A choice leaves as
// a signal with the document and the encoding, and nothing here changes the document.
QString Name(const TextEncoding& e) { return QString::fromStdString(DisplayName(e)); }

// The encodings of a submenu, each with its number as access key.
void AddEncodings(QMenu* menu, const std::vector<TextEncoding>& list, const TextEncoding& current,
                  const std::function<void(const TextEncoding&)>& chosen) {
  int n = 0;
  for (const TextEncoding& e : list) {
    QAction* a = menu->addAction(QStringLiteral("&%1 %2").arg(++n).arg(Name(e)));
    if (e == current) MarkAsCurrent(a);
    // The encoding is captured by value, because the list it comes from is gone by the time the
    // user picks an entry.
    QObject::connect(a, &QAction::triggered, menu, [chosen, e] { chosen(e); });
  }
}

}  // namespace

CEncodingPane::CEncodingPane(QWidget* parent) : CMenuPane(parent) {
  setObjectName(QStringLiteral("encodingPane"));
  // Names no wider than this one leave the pane's width as it is.
  setMinimumWidth(fontMetrics().horizontalAdvance(Name(kUtf16LeBom)) + 8);
}

void CEncodingPane::ShowDocument(CLumbrelDoc* doc) {
  m_doc = doc;
  const QString text = doc ? Name(doc->GetEncoding()) : QString();
  if (text != this->text()) setText(text);
  QString tip;
  if (doc) {
    tip = ProgramQText(ProgramText::EncodingPaneTip, {text});
    if (doc->GetEncoding().IsBytes()) tip += QLatin1Char('\n') + ProgramQText(ProgramText::KeptAsBytesTip);
  }
  SetTip(tip);
}

QMenu* CEncodingPane::CreateMenu(QWidget* parent) {
  auto* menu = new QMenu(parent);
  if (!m_doc) return menu;
  // If the document is deleted while the menu is open, this becomes null and the choice is
  // dropped.
  QPointer<CLumbrelDoc> doc = m_doc;
  const TextEncoding current = doc->GetEncoding();
  QMenu* reopen = menu->addMenu(ProgramQText(ProgramText::ReopenInEncodingMenu));
  reopen->setEnabled(!doc->GetPathName().isEmpty());
  QMenu* save = menu->addMenu(ProgramQText(ProgramText::SaveInEncodingMenu));
  std::vector<TextEncoding> reopenList = ChoosableEncodings();
  // Keeping the file as bytes is offered for reopening only, not for saving.
  reopenList.push_back(kBytes);
  AddEncodings(reopen, reopenList, current, [this, doc](const TextEncoding& e) {
    if (doc) emit reopenRequested(doc, e);
  });
  AddEncodings(save, ChoosableEncodings(), current, [this, doc](const TextEncoding& e) {
    if (doc) emit saveRequested(doc, e);
  });
  return menu;
}

}  // namespace lumbrel
