// SPDX-License-Identifier: GPL-3.0-or-later
// The completion list shown below the caret: its rows (kept sorted without
// regard to case, as a sorted list box keeps them), its selection, the two
// word lists behind it, and the operations the keystroke handler calls. The
// on-screen window is behind CompletionPopupWindow; this class decides what
// it shows.
#pragma once

#include <string>
#include <vector>

#include "assist/word_lists.h"
#include "editor/edit_surface.h"

namespace lumbrel {

enum PopupMode : int { PM_NONE = 0, PM_TAGS = 1, PM_ATTRS = 2, PM_FILES = 3 };
enum ValueKind : int { VK_PLAIN = 0, VK_FILES = 3, VK_COLOR = 4 };

// The window that shows the list; implemented by the Qt popup. It never takes
// the keyboard focus.
class CompletionPopupWindow {
 public:
  virtual ~CompletionPopupWindow() = default;
  virtual void ShowAt(ScreenPoint topLeft) = 0;  // shown without activation
  virtual void HideWindow() = 0;
  virtual void SetRows(const std::vector<std::string>& rows) = 0;
  virtual void SetSelectedRow(int row) = 0;  // -1: none
};

// Compares as the sorted list orders rows: bytes, ASCII letters without case.
bool ListRowLess(const std::string& a, const std::string& b);

class CCompletionListDlg {
 public:
  // Loads "tag.dat" then "param.dat" from dataDir (ProgramDirectory() by
  // default), reporting a missing file through showMessage.
  CCompletionListDlg(const std::string& dataDir, const MessageFn& showMessage);

  // The window, once it exists (OnCreate of the text control). May be null.
  void SetWindow(CompletionPopupWindow* window);

  void ShowAtCaret(CEditSurface& owner);  // 18 pixels below the caret
  void Hide();                            // hides the window; empties the list
  void FillTags();
  void FillAttributes();
  void FillFiles();  // plain files of the current directory
  void SelectByPrefix(std::string token);
  std::string GetSelectedName() const;
  void MoveSelectionUp();
  void MoveSelectionDown();
  ValueKind GetValueKind(int row);

  // The show/hide notification: the list is emptied either way.
  void OnShowWindow(bool show);
  // The list's double-click: posts an Enter to the owner.
  void OnDblclkList();
  // The user clicked a row.
  void OnRowClicked(int row);

  bool IsShown() const { return m_shown; }
  ScreenPoint ShownAt() const { return m_shownAt; }
  int GetCurSel() const { return m_curSel; }
  int GetCount() const { return static_cast<int>(m_rows.size()); }
  const std::string& GetRowText(int row) const { return m_rows.at(row); }
  const std::vector<std::string>& Rows() const { return m_rows; }
  const WordList& TagList() const { return m_tagList; }
  const WordList& ParamList() const { return m_paramList; }

 private:
  void ResetContent();
  // Replaces the rows with `rows` in list order and selects row 0.
  void FillRows(std::vector<std::string> rows);
  void SetCurSel(int row);
  void PublishRows();

  CEditSurface* m_owner = nullptr;
  std::vector<std::string> m_rows;  // the list on screen, sorted
  int m_curSel = -1;
  WordList m_tagList;
  WordList m_paramList;
  CompletionPopupWindow* m_window = nullptr;
  bool m_shown = false;
  ScreenPoint m_shownAt;
};

}  // namespace lumbrel
