// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ui/lumbrel_view.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QResizeEvent>
#include <memory>

#include "editor/ui/lumbrel_doc.h"
#include "res/command_table.h"

namespace lumbrel {

namespace {

// The view's handler and update handler for each command it takes. A null
// handler is a command whose work is not built yet: the view does not take
// it, though its update handler already answers.
struct ViewCommandEntry {
  int id;
  void (CLumbrelView::*run)();
  bool (CLumbrelView::*enabled)() const;
};

const ViewCommandEntry kViewCommands[] = {
    {ID_EDIT_COPY, &CLumbrelView::OnEditCopy, &CLumbrelView::OnUpdateEditCopy},
    {ID_EDIT_CUT, &CLumbrelView::OnEditCut, &CLumbrelView::OnUpdateEditCopy},
    {ID_EDIT_PASTE, &CLumbrelView::OnEditPaste, &CLumbrelView::OnUpdateEditPaste},
    {ID_EDIT_UNDO, &CLumbrelView::OnEditUndo, &CLumbrelView::OnUpdateEditUndo},
    {ID_SELECT_ALL, &CLumbrelView::OnSelectAll, nullptr},
    {ID_VIEW_REFRESH, &CLumbrelView::OnViewRefresh, nullptr},
    {ID_HELP_INDEX, &CLumbrelView::OnHelpIndex, nullptr},
    {ID_EDIT_FIND, &CLumbrelView::OnEditFind, nullptr},
    {ID_EDIT_REPLACE, &CLumbrelView::OnEditReplace, nullptr},
    {ID_INSERT_BR, &CLumbrelView::OnInsertBr, &CLumbrelView::OnUpdateInsertCommand},
    {ID_INSERT_P, &CLumbrelView::OnInsertP, &CLumbrelView::OnUpdateInsertCommand},
    {ID_INSERT_BODY, &CLumbrelView::OnInsertBody, &CLumbrelView::OnUpdateInsertCommand},
    {ID_INSERT_LINK, &CLumbrelView::OnInsertLink, &CLumbrelView::OnUpdateInsertCommand},
    {ID_INSERT_TABLE, &CLumbrelView::OnInsertTable, &CLumbrelView::OnUpdateInsertCommand},
};

const ViewCommandEntry* FindViewCommand(int id) {
  for (const ViewCommandEntry& c : kViewCommands)
    if (c.id == id) return &c;
  return nullptr;
}

}  // namespace

CLumbrelView::CLumbrelView(CLumbrelDoc* doc, QWidget* parent, const std::string& dataDir)
    : QWidget(parent), m_doc(doc), m_edit(this, dataDir) {
  setFocusPolicy(Qt::StrongFocus);
  // The control leaves the context menu to its parent, the view.
  m_edit.setContextMenuPolicy(Qt::NoContextMenu);
  m_edit.setGeometry(rect());
  m_edit.SetDefaultFormat("ＭＳ ゴシック", 240, 0);
  m_edit.SetTextLimit(kTextLimit);
  m_edit.HideSelection(false, true);
  if (m_doc) {
    // A further window on a document shows and edits the first view's text.
    if (CLumbrelView* first = m_doc->GetFirstView()) m_edit.ShareTextOf(first->m_edit);
    m_doc->AddView(this);
  }
}

CLumbrelDoc* CLumbrelView::GetDocument() const { return m_doc; }

CLumbrelView::~CLumbrelView() {
  if (m_doc) m_doc->RemoveView(this);
}

void CLumbrelView::OnInitialUpdate() { m_edit.RecolorAll(); }

bool CLumbrelView::HandleCommand(int id) {
  const ViewCommandEntry* c = FindViewCommand(id);
  if (!c || !c->run) return false;
  (this->*c->run)();
  return true;
}

std::optional<bool> CLumbrelView::IsCommandEnabled(int id) const {
  const ViewCommandEntry* c = FindViewCommand(id);
  if (!c) return std::nullopt;
  if (c->enabled) return (this->*c->enabled)();
  return true;
}

QMenu* CLumbrelView::CreateContextMenu(QWidget* parent) {
  auto* menu = new QMenu(parent);
  // Menu 130 holds one pop-up, "LBMenu", which is what is shown.
  for (const MenuItem& popup : Menu(IDR_CONTEXTMENU)) {
    for (const MenuItem& item : popup.items) {
      if (item.kind == MenuKind::Separator) {
        menu->addSeparator();
        continue;
      }
      const std::string_view text = MenuItemText(item);
      QAction* action = menu->addAction(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
      action->setData(item.id);
      const int id = item.id;
      connect(action, &QAction::triggered, this, [this, id] { HandleCommand(id); });
    }
  }
  return menu;
}

void CLumbrelView::OnEditCopy() { m_edit.Copy(); }
void CLumbrelView::OnEditCut() { m_edit.Cut(); }
void CLumbrelView::OnEditPaste() { m_edit.Paste(); }
void CLumbrelView::OnEditUndo() { m_edit.Undo(); }
void CLumbrelView::OnSelectAll() { m_edit.SetSel(0, -1); }
void CLumbrelView::OnViewRefresh() { m_edit.RecolorAll(); }
void CLumbrelView::OnHelpIndex() {}

bool CLumbrelView::OnUpdateEditCopy() const {
  const Selection sel = m_edit.GetSel();
  return sel.start != sel.end;
}
bool CLumbrelView::OnUpdateEditPaste() const { return m_edit.CanPaste(); }
bool CLumbrelView::OnUpdateEditUndo() const { return m_edit.CanUndo(); }
bool CLumbrelView::OnUpdateInsertCommand() const { return true; }

void CLumbrelView::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  m_edit.setFocus();
}

void CLumbrelView::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  m_edit.HidePopup();
}

void CLumbrelView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  m_edit.setGeometry(rect());
  // Keep the caret where the typing is; a view whose window does not hold
  // the focus (another document window's, when tiling) must not take it.
  QWidget* focus = window()->focusWidget();
  if (!focus || focus == this || focus == &m_edit) m_edit.setFocus();
}

void CLumbrelView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) m_edit.HidePopup();
  QWidget::mousePressEvent(event);
}

void CLumbrelView::contextMenuEvent(QContextMenuEvent* event) {
  std::unique_ptr<QMenu> menu(CreateContextMenu(this));
  menu->exec(event->globalPos());
}

}  // namespace lumbrel
