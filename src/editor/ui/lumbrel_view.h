// SPDX-License-Identifier: GPL-3.0-or-later
// CLumbrelView: the view of one document window. It owns the text control
// (m_edit), keeps it covering the whole view and holding the keyboard focus,
// shows the context menu, and takes the editing commands the frame routes to
// the active window.
#pragma once

#include <QPointer>
#include <QWidget>
#include <optional>
#include <string>

#include "assist/word_lists.h"
#include "editor/html_text_file.h"
#include "editor/ui/html_edit.h"
#include "find/find_replace.h"

class QMenu;

namespace lumbrel {

class CLumbrelDoc;
class CFindReplaceDialog;

class CLumbrelView : public QWidget {
  Q_OBJECT

 public:
  // Builds the text control and sets it up as OnCreate does. With a
  // document, the view joins its views; a view joining a document that
  // already has one shares the first view's text.
  explicit CLumbrelView(CLumbrelDoc* doc, QWidget* parent = nullptr,
                        const std::string& dataDir = ProgramDirectory());
  ~CLumbrelView() override;

  CLumbrelDoc* GetDocument() const;
  CHtmlEdit& GetEdit() { return m_edit; }
  CEditSurface& GetSurface() { return m_edit; }

  // Loads or saves the text, as the archive's direction says.
  LoadResult Serialize(LineArchive& ar) { return lumbrel::Serialize(m_edit, ar); }

  // After the document is loaded: recolours the whole text.
  void OnInitialUpdate();

  // Command routing. HandleCommand runs the view's handler for the id and
  // returns true, or returns false when the view does not take it (the
  // frame passes it on). IsCommandEnabled answers the update handler, true
  // for a taken command without one, and nullopt when the view does not
  // take the command.
  bool HandleCommand(int id);
  std::optional<bool> IsCommandEnabled(int id) const;

  // The context menu (menu 130): every item enabled, each one routed to
  // HandleCommand. Owned by the caller.
  QMenu* CreateContextMenu(QWidget* parent);

  void OnEditCopy();
  void OnEditCut();
  void OnEditPaste();
  void OnEditUndo();
  void OnSelectAll();
  void OnViewRefresh();
  void OnHelpIndex();

  bool OnUpdateEditCopy() const;  // Copy and Cut
  bool OnUpdateEditPaste() const;
  bool OnUpdateEditUndo() const;
  bool OnUpdateInsertCommand() const;

  // Insertion and find commands (lumbrel_view_insert.cpp).
  void OnInsertBr();
  void OnInsertP();
  void OnInsertBody();
  void OnInsertLink();
  void OnInsertTable();
  void OnEditFind();
  void OnEditReplace();
  int OnFindReplace();
  // This view's open find dialog, or nullptr.
  CFindReplaceDialog* FindDialog() const;

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  QPointer<CLumbrelDoc> m_doc;
  CHtmlEdit m_edit;
  FindReplaceState m_findState;
};

}  // namespace lumbrel
