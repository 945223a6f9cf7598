#include "editor/ui/html_edit.h"

#include "assist/ui/completion_popup.h"

namespace lumbrel {

CHtmlEdit::CHtmlEdit(QWidget* parent, const std::string& dataDir) : QsciScintilla(parent) {
  m_popup = std::make_unique<CCompletionListDlg>(dataDir, [](const std::string&) {});
  m_popupWindow = std::make_unique<CompletionPopup>(*m_popup);
  m_popup->SetWindow(m_popupWindow.get());
  m_handler = std::make_unique<KeystrokeHandler>(*this, *m_popup, m_picker);
}
CHtmlEdit::~CHtmlEdit() { m_popup->SetWindow(nullptr); }
void CHtmlEdit::RecolorAll() {}
void CHtmlEdit::HidePopup() { m_handler->HidePopup(); }
std::string_view CHtmlEdit::TextView() const { return {}; }
Selection CHtmlEdit::GetSel() const { return {}; }
void CHtmlEdit::SetSel(Position, Position) {}
void CHtmlEdit::ReplaceSel(std::string_view, bool) {}
std::string CHtmlEdit::GetSelText() const { return {}; }
void CHtmlEdit::SetSelectionStyle(const CharStyle&) {}
CharStyle CHtmlEdit::GetStyleAt(Position) const { return {}; }
void CHtmlEdit::ApplyStyles(Position, std::span<const StyleId>) {}
void CHtmlEdit::HideSelection(bool, bool) {}
void CHtmlEdit::DefaultKey() {}
void CHtmlEdit::PostChar(int) {}
std::optional<CEditSurface::Match> CHtmlEdit::FindText(std::string_view, Position, bool,
                                                       bool) const {
  return std::nullopt;
}
Line CHtmlEdit::GetLineCount() const { return 1; }
std::string CHtmlEdit::GetLine(Line) const { return {}; }
void CHtmlEdit::SetText(std::string_view) {}
bool CHtmlEdit::GetModify() const { return false; }
void CHtmlEdit::SetModify(bool) {}
bool CHtmlEdit::CanUndo() const { return false; }
void CHtmlEdit::Undo() {}
void CHtmlEdit::Cut() {}
void CHtmlEdit::Copy() {}
void CHtmlEdit::Paste() {}
bool CHtmlEdit::CanPaste() const { return false; }
ScreenPoint CHtmlEdit::GetCaretScreenPos() const { return {}; }
void CHtmlEdit::ShowMessage(const std::string&) {}
void CHtmlEdit::SetDefaultFormat(const std::string&, int, COLORREF) {}
bool CHtmlEdit::event(QEvent* e) { return QsciScintilla::event(e); }
void CHtmlEdit::keyPressEvent(QKeyEvent* e) { QsciScintilla::keyPressEvent(e); }
void CHtmlEdit::inputMethodEvent(QInputMethodEvent* e) { QsciScintilla::inputMethodEvent(e); }
void CHtmlEdit::mousePressEvent(QMouseEvent* e) { QsciScintilla::mousePressEvent(e); }
void CHtmlEdit::focusOutEvent(QFocusEvent* e) { QsciScintilla::focusOutEvent(e); }
bool CHtmlEdit::viewportEvent(QEvent* e) { return QsciScintilla::viewportEvent(e); }

}  // namespace lumbrel
