// SPDX-License-Identifier: GPL-3.0-or-later
// The status bar's line-end pane, beside the encoding pane: "CRLF" or "LF",
// the line ends the active document is saved with. A click offers to save
// it with either. Empty for a document kept as its bytes, whose line ends
// are written as they are.
#pragma once

#include <QPointer>

#include "app/menu_pane.h"
#include "editor/line_ends.h"
#include "editor/ui/lumbrel_doc.h"

class QMenu;

namespace lumbrel {

class CLineEndPane : public CMenuPane {
  Q_OBJECT

 public:
  explicit CLineEndPane(QWidget* parent = nullptr);

  // The document whose line ends are shown; nullptr leaves the pane empty.
  void ShowDocument(CLumbrelDoc* doc);
  CLumbrelDoc* Document() const { return m_doc; }

  // The menu a click brings up; owned by the caller.
  QMenu* CreateMenu(QWidget* parent) override;

 signals:
  void saveRequested(CLumbrelDoc* doc, lumbrel::LineEndMode mode);

 private:
  QPointer<CLumbrelDoc> m_doc;
};

}  // namespace lumbrel
