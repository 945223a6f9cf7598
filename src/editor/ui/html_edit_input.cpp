// SPDX-License-Identifier: GPL-3.0-or-later
// CHtmlEdit's window services and input: message boxes, the caret's screen
// position, posted characters, and the key, input-method, mouse and focus
// events that reach the keystroke handler.
#include <QCoreApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <map>
#include <utility>

#include "editor/memory_surface.h"
#include "insert/ui/app_message_box.h"
#include "editor/ui/edit_keys.h"
#include "assist/ui/completion_popup.h"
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

void CHtmlEdit::ShowMessage(const std::string& text) { ShowAppMessage(this, text); }

void CHtmlEdit::PostChar(int code) { QCoreApplication::postEvent(this, new PostedChar(code)); }

// ---- keys

void CHtmlEdit::DefaultKey() {
  if (m_current.kind == CurrentMessage::KeyDown) {
    if (!m_current.keyEvent || !IsEditingKey(m_current.keyEvent)) return;
    m_typing.End();  // a caret move or a deletion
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
  // handlers like keys; the composition is only shown.
  const QString commit = e->commitString();
  if (!commit.isEmpty()) EndPreedit();
  for (char32_t cp : commit.toUcs4())
    if (cp >= 32 && cp != 127) DeliverChar(static_cast<int>(cp));
  ShowPreedit(*e);
  e->accept();
  updateMicroFocus();  // the candidate window follows the focused segment
}

QVariant CHtmlEdit::inputMethodQuery(Qt::InputMethodQuery query) const {
  if (query == Qt::ImCursorRectangle && m_preedit && m_preedit->IsComposing()) {
    const QRect area = m_preedit->geometry();
    const QRect cursor(area.x() + m_preedit->CursorX(), area.y(), 1, area.height());
    return QRect(viewport()->mapTo(this, cursor.topLeft()), cursor.size());
  }
  return QsciScintilla::inputMethodQuery(query);
}

QFont CHtmlEdit::FontOfStyle(int number) const {
  // As the control makes its fonts, so text drawn with it lines up.
  char face[128] = {};
  SendScintilla(SCI_STYLEGETFONT, static_cast<unsigned long>(number), face);
  QFont font;
  font.setStyleStrategy(QFont::PreferDefault);
  font.setFamily(QString::fromUtf8(face));
  font.setPointSizeF(static_cast<double>(Send(SCI_STYLEGETSIZEFRACTIONAL, number)) /
                     static_cast<double>(SC_FONT_SIZE_MULTIPLIER));
  font.setItalic(Send(SCI_STYLEGETITALIC, number) != 0);
  font.setWeight(static_cast<QFont::Weight>(Send(SCI_STYLEGETWEIGHT, number)));
  return font;
}

namespace {

QColor ColourOf(long bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

}  // namespace

void CHtmlEdit::ShowPreedit(const QInputMethodEvent& e) {
  const QString text = e.preeditString();
  const bool wasComposing = m_preedit && m_preedit->IsComposing();
  if (text.isEmpty() && !wasComposing) return;  // a bare cursor update
  if (!m_preedit) m_preedit = new PreeditOverlay(viewport());
  // Drawn as typing it would be drawn now.
  const int style = StyleNumber(m_insertionStyle);
  m_preedit->SetPreedit(text, e.attributes(), FontOfStyle(style), ColourOf(static_cast<long>(m_insertionStyle.colour)),
                        ColourOf(Send(SCI_STYLEGETBACK, STYLE_DEFAULT)));
  if (!m_preedit->IsComposing()) {
    EndPreedit();
    return;
  }
  if (!wasComposing) {
    Send(SCI_SCROLLCARET);  // a caret scrolled out of sight comes back to compose
    // The caret gives way to the composition's own cursor, and the
    // completion list to the input method's candidates.
    if (m_caretStyle < 0) {
      m_caretStyle = static_cast<int>(Send(SCI_GETCARETSTYLE));
      Send(SCI_SETCARETSTYLE, CARETSTYLE_INVISIBLE);
    }
    if (m_popupWindow->isVisible()) {
      m_popupWindow->hide();
      m_popupAside = true;
    }
  }
  KeepPreeditCursorInView();
  PlacePreedit();
}

void CHtmlEdit::EndPreedit() {
  if (m_preedit && m_preedit->IsComposing()) m_preedit->SetPreedit({}, {}, font(), {}, {});
  if (m_caretStyle >= 0) Send(SCI_SETCARETSTYLE, std::exchange(m_caretStyle, -1));
  if (std::exchange(m_popupAside, false) && popupMode() != PM_NONE) m_popupWindow->show();
}

void CHtmlEdit::KeepPreeditCursorInView() {
  const long start = Send(SCI_GETSELECTIONSTART);
  const int x = static_cast<int>(Send(SCI_POINTXFROMPOSITION, 0, start));
  const int width = viewport()->width();
  // The cursor and a little of what follows it, as the control keeps the caret.
  const int room = std::min(width / 4, 4 * static_cast<int>(Send(SCI_TEXTWIDTH, STYLE_DEFAULT,
                                                                   reinterpret_cast<long>("x"))));
  const int right = x + m_preedit->CursorX() + room;
  const int left = x + m_preedit->CursorX();
  const long offset = Send(SCI_GETXOFFSET);
  long to = offset;
  if (right > width) to = offset + (right - width);
  else if (left < 0) to = std::max(0L, offset + left - room);
  if (to == offset) return;
  // Room to scroll into, past the longest line if need be.
  const long needed = to + width;
  if (Send(SCI_GETSCROLLWIDTH) < needed) Send(SCI_SETSCROLLWIDTH, static_cast<unsigned long>(needed));
  Send(SCI_SETXOFFSET, static_cast<unsigned long>(to));
}

void CHtmlEdit::PlacePreedit() {
  if (!m_preedit || !m_preedit->IsComposing()) return;
  // The composition stands in place of the selection; the rest of the line
  // moves aside after it.
  const Selection sel = GetSel();
  const long line = Send(SCI_LINEFROMPOSITION, sel.start);
  const long lineEnd = Send(SCI_GETLINEENDPOSITION, line);
  const long from = Send(SCI_LINEFROMPOSITION, sel.end) == line ? sel.end : lineEnd;
  const auto xOf = [&](long p) { return static_cast<int>(Send(SCI_POINTXFROMPOSITION, 0, p)); };
  const int x0 = xOf(sel.start);
  const int top = static_cast<int>(Send(SCI_POINTYFROMPOSITION, 0, sel.start));
  const int width = viewport()->width();
  const QRect area(x0, top, std::max(0, width - x0), static_cast<int>(Send(SCI_TEXTHEIGHT, line)));

  std::map<int, std::pair<QFont, QColor>> looks;
  const auto lookOf = [&](int style) -> const std::pair<QFont, QColor>& {
    auto it = looks.find(style);
    if (it == looks.end())
      it = looks.emplace(style, std::make_pair(FontOfStyle(style), ColourOf(Send(SCI_STYLEGETFORE, style)))).first;
    return it->second;
  };
  // The baseline the control draws on: its tallest font's ascent.
  int ascent = 0;
  for (int bold = 0; bold < 2; ++bold) {
    QFont f = FontOfStyle(STYLE_DEFAULT);
    f.setWeight(bold ? QFont::Bold : QFont::Normal);
    ascent = std::max(ascent, static_cast<int>(QFontMetricsF(f).ascent()));
  }
  // Pieces as the control cuts the line to draw it: at style changes and
  // tabs, each drawn at the control's own position for it.
  std::vector<PreeditOverlay::Piece> tail;
  const int fromX = xOf(from), shift = m_preedit->Width();
  const std::string bytes = GetTextRange(static_cast<Position>(from), static_cast<Position>(lineEnd));
  long p = from;
  while (p < lineEnd) {
    const int x = xOf(p) - fromX;
    if (x0 + shift + x >= width) break;  // past the right edge
    const int style = static_cast<int>(Send(SCI_GETSTYLEAT, p));
    long q = p;
    while (q < lineEnd && q - p < 100 && Send(SCI_GETSTYLEAT, q) == style &&
           static_cast<unsigned char>(bytes[q - from]) >= 32)
      q = Send(SCI_POSITIONAFTER, q);
    if (q == p) {  // a tab or another control character: only its room
      p = Send(SCI_POSITIONAFTER, p);
      continue;
    }
    const auto& [font, colour] = lookOf(style);
    tail.push_back({x, QString::fromUtf8(bytes.data() + (p - from), static_cast<qsizetype>(q - p)), font, colour});
    p = q;
  }
  m_preedit->Place(area, ascent, std::move(tail));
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
  m_typing.End();
  KeepSelectionOnCharacters();
  InsertionStyleFromSelection();
}

void CHtmlEdit::focusOutEvent(QFocusEvent* e) {
  // Whatever was being composed is left unwritten.
  EndPreedit();
  m_typing.End();
  // A message box or colour dialog opened by the handlers takes the focus
  // for a moment; the popup stays as the handlers left it.
  if (m_handling == 0) HidePopup();
  QsciScintilla::focusOutEvent(e);
}

}  // namespace lumbrel
