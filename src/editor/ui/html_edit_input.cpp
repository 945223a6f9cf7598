// SPDX-License-Identifier: GPL-3.0-or-later
// CHtmlEdit's window services and input: message boxes, the caret's screen
// position, posted characters, and the key, input-method, mouse and focus
// events that reach the keystroke handler.
#include <QCoreApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <utility>

#include "app/app_name.h"
#include "editor/memory_surface.h"
#include "editor/ui/edit_keys.h"
#include "editor/ui/html_edit.h"
#include "editor/ui/preedit_overlay.h"

namespace lumbrel {

namespace {

// A character message queued by PostChar.
class PostedChar : public QEvent {
 public:
  explicit PostedChar(int code) : QEvent(Kind()), code(code) {}
  static Type Kind() {
    static const Type type = static_cast<Type>(registerEventType());
    return type;
  }
  const int code;
};

}  // namespace

// ---- window services

ScreenPoint CHtmlEdit::GetCaretScreenPos() const {
  const long caret = Send(SCI_GETCURRENTPOS);
  const QPoint local(static_cast<int>(Send(SCI_POINTXFROMPOSITION, 0, caret)),
                     static_cast<int>(Send(SCI_POINTYFROMPOSITION, 0, caret)));
  const QPoint global = viewport()->mapToGlobal(local);
  return {global.x(), global.y()};
}

void CHtmlEdit::ShowMessage(const std::string& text) {
  QMessageBox box(QMessageBox::NoIcon, AppName(), QString::fromStdString(text),
                  QMessageBox::Ok, this);
  box.exec();
}

void CHtmlEdit::PostChar(int code) { QCoreApplication::postEvent(this, new PostedChar(code)); }

// ---- keys

void CHtmlEdit::DefaultKey() {
  if (m_current.kind == CurrentMessage::KeyDown) {
    if (!m_current.keyEvent || !IsEditingKey(m_current.keyEvent)) return;
    m_deletedStyle.reset();
    const ChangeScope scope(*this);
    const int command = EditingCommandOf(m_current.keyEvent);
    if (command == SCI_DELETEBACK || command == SCI_CLEAR) SelectStepToDelete(command == SCI_DELETEBACK);
    const bool deletion = command == SCI_DELETEBACK || command == SCI_CLEAR || command == SCI_DELWORDLEFT ||
                          command == SCI_DELWORDRIGHT;
    QsciScintilla::keyPressEvent(m_current.keyEvent);
    KeepSelectionOnCharacters();
    // A deletion leaves the deleted text's style to be typed next, as
    // replacing a selection with nothing does; one that deleted nothing
    // (at either end of the text) leaves the style as it was.
    if (m_deletedStyle) m_insertionStyle = *m_deletedStyle;
    else if (!deletion) InsertionStyleFromSelection();
    return;
  }
  if (m_current.kind != CurrentMessage::Char) return;
  const int c = m_current.code;
  if (c == 13) {
    InsertTyped("\r\n");
  } else if (c == 9 || (c >= 32 && c != 127)) {
    std::string s;
    AppendUtf8(s, c);
    InsertTyped(s);
  }
  // Backspace (8) deleted at key-down; other control characters type nothing.
}

void CHtmlEdit::DeliverKeyDown(int vk, QKeyEvent* e) {
  const CurrentMessage saved = m_current;
  m_current = {CurrentMessage::KeyDown, vk, e};
  ++m_handling;
  m_handler->OnKeyDown(vk);
  --m_handling;
  m_current = saved;
}

void CHtmlEdit::DeliverChar(int code) {
  const CurrentMessage saved = m_current;
  m_current = {CurrentMessage::Char, code, nullptr};
  ++m_handling;
  m_handler->OnChar(code);
  --m_handling;
  m_current = saved;
}

bool CHtmlEdit::event(QEvent* e) {
  if (e->type() == QEvent::ShortcutOverride) {
    // Leave the main window's accelerators their keys.
    auto* ke = static_cast<QKeyEvent*>(e);
    ke->setAccepted(ClaimsKey(ke));
    return true;
  }
  if (e->type() == PostedChar::Kind()) {
    DeliverChar(static_cast<PostedChar*>(e)->code);
    return true;
  }
  return QsciScintilla::event(e);
}

void CHtmlEdit::keyPressEvent(QKeyEvent* e) {
  if (IsCommandCombination(e) && !IsEditingKey(e)) {
    e->ignore();  // an accelerator nobody took: it types nothing
    return;
  }
  e->accept();
  DeliverKeyDown(VirtualKeyOf(e), e);
  if (IsCommandCombination(e)) return;
  for (int code : CharactersOf(e)) DeliverChar(code);
}

void CHtmlEdit::inputMethodEvent(QInputMethodEvent* e) {
  // Only committed text is typed, one character at a time through the
  // handlers like keys; the composition is only shown, after the commit.
  const QString commit = e->commitString();
  if (!commit.isEmpty() && m_preedit) m_preedit->hide();
  for (char32_t cp : commit.toUcs4())
    if (cp >= 32 && cp != 127) DeliverChar(static_cast<int>(cp));
  ShowPreedit(*e);
  e->accept();
}

void CHtmlEdit::ShowPreedit(const QInputMethodEvent& e) {
  const QString text = e.preeditString();
  const bool wasComposing = m_preedit && m_preedit->IsComposing();
  if (text.isEmpty() && !wasComposing) return;  // a bare cursor update
  if (!m_preedit) m_preedit = new PreeditOverlay(viewport());
  char face[128] = {};
  SendScintilla(SCI_STYLEGETFONT, STYLE_DEFAULT, face);
  QFont font(QString::fromUtf8(face));
  font.setPointSizeF(static_cast<double>(Send(SCI_STYLEGETSIZEFRACTIONAL, STYLE_DEFAULT)) /
                     static_cast<double>(SC_FONT_SIZE_MULTIPLIER));
  const auto colour = [](long bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); };
  m_preedit->SetPreedit(text, e.attributes(), font, colour(static_cast<long>(m_defaultColour)),
                        colour(Send(SCI_STYLEGETBACK, STYLE_DEFAULT)));
  PlacePreedit();
  // The composition's own cursor stands for the caret meanwhile.
  if (m_preedit->IsComposing() && m_caretStyle < 0) {
    m_caretStyle = static_cast<int>(Send(SCI_GETCARETSTYLE));
    Send(SCI_SETCARETSTYLE, CARETSTYLE_INVISIBLE);
  } else if (!m_preedit->IsComposing() && m_caretStyle >= 0) {
    Send(SCI_SETCARETSTYLE, std::exchange(m_caretStyle, -1));
  }
}

void CHtmlEdit::PlacePreedit() {
  if (!m_preedit || !m_preedit->IsComposing()) return;
  const long caret = Send(SCI_GETCURRENTPOS);
  const QPoint at(static_cast<int>(Send(SCI_POINTXFROMPOSITION, 0, caret)),
                  static_cast<int>(Send(SCI_POINTYFROMPOSITION, 0, caret)));
  m_preedit->Place(at, static_cast<int>(Send(SCI_TEXTHEIGHT, Send(SCI_LINEFROMPOSITION, caret))));
}

bool CHtmlEdit::focusNextPrevChild(bool /*next*/) { return false; }  // Tab types a tab

void CHtmlEdit::mousePressEvent(QMouseEvent* e) {
  // A click ends a composition where it is, as the platform's controls do.
  if (m_preedit && m_preedit->IsComposing()) QGuiApplication::inputMethod()->commit();
  if (e->button() == Qt::LeftButton) HidePopup();
  if (e->button() == Qt::MiddleButton) {
    e->accept();  // no paste of the X selection: it would bypass the limit and styles
    return;
  }
  QsciScintilla::mousePressEvent(e);
  if (e->button() == Qt::LeftButton) SelectionFromMouse();
}

void CHtmlEdit::mouseDoubleClickEvent(QMouseEvent* e) {
  QsciScintilla::mouseDoubleClickEvent(e);
  if (e->button() == Qt::LeftButton) SelectionFromMouse();
}

// A drag moves the selection; a plain move over the text leaves the
// insertion style alone.
void CHtmlEdit::mouseMoveEvent(QMouseEvent* e) {
  const Selection before = GetSel();
  QsciScintilla::mouseMoveEvent(e);
  if (GetSel() != before) SelectionFromMouse();
}

void CHtmlEdit::mouseReleaseEvent(QMouseEvent* e) {
  const Selection before = GetSel();
  QsciScintilla::mouseReleaseEvent(e);
  if (GetSel() != before) SelectionFromMouse();
}

void CHtmlEdit::SelectionFromMouse() {
  KeepSelectionOnCharacters();
  InsertionStyleFromSelection();
}

void CHtmlEdit::focusOutEvent(QFocusEvent* e) {
  // A message box or colour dialog opened by the handlers takes the focus
  // for a moment; the popup stays as the handlers left it.
  if (m_handling == 0) HidePopup();
  QsciScintilla::focusOutEvent(e);
}

}  // namespace lumbrel
