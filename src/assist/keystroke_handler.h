// SPDX-License-Identifier: GPL-3.0-or-later
// The typing assistant's two message handlers: every key-down and every
// character typed into a document reaches them before the text control.
// They colour what is typed, check the tag being typed and drive the
// completion list, deciding everything afresh from the text and the caret.
//
// Implemented once over CEditSurface; CHtmlEdit forwards its key events here
// and the in-memory surface's keyboard driver does the same in tests.
#pragma once

#include <string>
#include <vector>

#include "assist/completion_list.h"
#include "editor/edit_surface.h"
#include "insert/html_color.h"

namespace lumbrel {

class KeystrokeHandler {
 public:
  KeystrokeHandler(CEditSurface& surface, CCompletionListDlg& popup, ColorPicker& colorPicker);

  // A character message. One that arrives while an earlier one is still being
  // handled (a message box or the colour dialog is open, and the popup's
  // double-click posted an Enter) is held back and posted again once the
  // earlier one is finished, so it never lands in the middle of its steps.
  void OnChar(int code);
  void OnKeyDown(int key);
  // Hides the popup unless it is already hidden (PM_NONE).
  void HidePopup();

  PopupMode popupMode() const { return m_popupMode; }

 private:
  void HandleChar(int code);
  void OnOpenBracket(Position landed);
  void OnCloseBracket(Position p, Position landed);
  void OnBackspace(Position p);
  void OnEnter(Position p);
  void OnSpace(Position p);
  void OnEquals(Position p, char byteBeforeP);
  void OnQuote(int code);
  void OnHyphen(Position landed);
  void OnOtherChar();

  void Type() { m_surface.DefaultKey(); }
  void StyleAtCaret(const CharStyle& style) { m_surface.SetSelectionStyle(style); }
  void Show(const char* message) { m_surface.ShowMessage(message); }
  // Shows the popup at the caret with the attribute names.
  void ShowAttributes();
  // Hides the popup window whatever the mode, and sets PM_NONE.
  void ClosePopupWindow();
  // Replaces the bytes from the token's start to p by the selected name and
  // the suffix, as one undoable change.
  void ReplaceToken(Position p, const std::string& suffix);
  // Replaces the token by the selected file name in double quotes; false
  // (nothing changed) when the file list has no selected row.
  bool AcceptSelectedFile(Position p);
  void PickColor();

  CEditSurface& m_surface;
  CCompletionListDlg& m_popup;
  ColorPicker& m_colorPicker;
  PopupMode m_popupMode = PM_NONE;
  bool m_handlingChar = false;
  std::vector<int> m_heldBack;
};

}  // namespace lumbrel
