// SPDX-License-Identifier: GPL-3.0-or-later
// CLumbrelView's insertion and find commands: each runs its dialog, then
// hands the result to the core, which edits the text through the surface.
#include <QPointer>

#include "editor/ui/lumbrel_view.h"
#include "find/ui/find_replace_dlg.h"
#include "insert/body_tag.h"
#include "insert/line_tags.h"
#include "insert/link_table.h"
#include "insert/ui/body_tag_dlg.h"
#include "insert/ui/color_dialog_picker.h"
#include "insert/ui/link_dlg.h"
#include "insert/ui/table_dlg.h"

namespace lumbrel {

void CLumbrelView::OnInsertBr() { lumbrel::OnInsertBr(m_edit); }

void CLumbrelView::OnInsertP() { lumbrel::OnInsertP(m_edit); }

void CLumbrelView::OnInsertBody() {
  ColorDialogPicker picker;
  CBodyTagDlg dlg(picker);
  if (dlg.exec() != QDialog::Accepted) return;
  InsertBodyElement(m_edit, dlg.values());
}

void CLumbrelView::OnInsertLink() {
  CLinkDlg dlg;
  if (dlg.exec() != QDialog::Accepted) return;
  InsertLinkElement(m_edit, dlg.target());
}

void CLumbrelView::OnInsertTable() {
  CTableDlg dlg;
  if (dlg.exec() != QDialog::Accepted) return;
  InsertTableTemplate(m_edit, dlg.m_rows, dlg.m_columns);
}

// The dialog reports to this view, whichever window is active when it is
// pressed.
void CLumbrelView::OnEditFind() {
  QtFindDialogFactory factory(this, [this] { OnFindReplace(); });
  m_findState.OnEditFind(m_edit, factory);
}

void CLumbrelView::OnEditReplace() {
  QtFindDialogFactory factory(this, [this] { OnFindReplace(); });
  m_findState.OnEditReplace(m_edit, factory);
}

int CLumbrelView::OnFindReplace() { return m_findState.OnFindReplace(m_edit); }

CFindReplaceDialog* CLumbrelView::FindDialog() const {
  return static_cast<CFindReplaceDialog*>(m_findState.m_pFindDialog);
}

}  // namespace lumbrel
