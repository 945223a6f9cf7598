// SPDX-License-Identifier: GPL-3.0-or-later
// The status bar's encoding pane: the active document's encoding ("UTF-8",
// "UTF-8 (BOM)", "Shift_JIS", ...) or that its file is kept as bytes. Its
// menu offers to reopen the file in another encoding or to save it in one,
// the current encoding marked.
#pragma once

#include <QPointer>

#include "app/menu_pane.h"
#include "editor/text_encoding.h"
#include "editor/ui/lumbrel_doc.h"

class QMenu;

namespace lumbrel {

class CEncodingPane : public CMenuPane {
  Q_OBJECT

 public:
  explicit CEncodingPane(QWidget* parent = nullptr);

  // The document whose encoding is shown; nullptr leaves the pane empty.
  void ShowDocument(CLumbrelDoc* doc);
  CLumbrelDoc* Document() const { return m_doc; }

  // The menu a click brings up; owned by the caller.
  QMenu* CreateMenu(QWidget* parent) override;

 signals:
  void reopenRequested(CLumbrelDoc* doc, const lumbrel::TextEncoding& encoding);
  void saveRequested(CLumbrelDoc* doc, const lumbrel::TextEncoding& encoding);

 private:
  QPointer<CLumbrelDoc> m_doc;
};

}  // namespace lumbrel
