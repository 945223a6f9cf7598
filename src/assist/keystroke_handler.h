// The typing assistant's two message handlers: every key-down and every
// character typed into a document reaches them before the text control.
// They colour what is typed, check the tag being typed and drive the
// completion list, deciding everything afresh from the text and the caret.
#pragma once

#include "assist/completion_list.h"
#include "editor/edit_surface.h"
#include "insert/html_color.h"

namespace lumbrel {

class KeystrokeHandler {
 public:
  KeystrokeHandler(CEditSurface& surface, CCompletionListDlg& popup, ColorPicker& colorPicker);

  void OnChar(int code);
  void OnKeyDown(int key);
  void HidePopup();

  PopupMode popupMode() const { return m_popupMode; }

 private:
  CEditSurface& m_surface;
  CCompletionListDlg& m_popup;
  ColorPicker& m_colorPicker;
  PopupMode m_popupMode = PM_NONE;
};

}  // namespace lumbrel
