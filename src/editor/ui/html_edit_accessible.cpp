// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ui/html_edit_accessible.h"

#include <QAccessible>
#include <algorithm>
#include <string>

#include "editor/ui/html_edit.h"

namespace lumbrel {

namespace {

// Answers assistive technologies in character offsets while the Scintilla control works in byte
// positions. Offsets coming in pass through PositionOf and positions going out through OffsetOf;
// both rest on the control's line index in UTF-32 units, where a code point counts as one whatever
// its length in bytes. Selections and edits then go through the edit's own SetSel and ReplaceSel.
// The caret runs the other way: CaretMayHaveMoved pushes it to the reader when its offset has
// changed.
constexpr int kIndex = QsciScintillaBase::SC_LINECHARACTERINDEX_UTF32;

QAccessibleInterface* Factory(const QString& className, QObject* object) {
  // Returning nullptr lets Qt go on to other factories, so other widgets keep their own
  // interfaces.
  if (className != QLatin1String(CHtmlEdit::staticMetaObject.className())) return nullptr;
  auto* edit = qobject_cast<CHtmlEdit*>(object);
  return edit ? new HtmlEditAccessible(edit) : nullptr;
}

}  // namespace

HtmlEditAccessible::HtmlEditAccessible(CHtmlEdit* edit)
    : QAccessibleWidget(edit, QAccessible::EditableText) {}

void HtmlEditAccessible::Install() {
  // The static's initialiser runs on the first call alone, so calling Install again registers
  // nothing more.
  static const bool installed = [] {
    QAccessible::installFactory(Factory);
    return true;
  }();
  (void)installed;
}

void HtmlEditAccessible::CaretMayHaveMoved(CHtmlEdit* edit) {
  // Comes before any offset is worked out: cursorPosition would make the control build its
  // character index even with no reader active.
  if (!QAccessible::isActive()) return;
  auto* self = dynamic_cast<HtmlEditAccessible*>(QAccessible::queryAccessibleInterface(edit));
  if (!self) return;
  const int caret = self->cursorPosition();
  if (caret == self->m_reportedCaret) return;
  // Stored before the event goes out, so a nested call for the same caret stops at the comparison
  // above. The initial -1 matches no offset, so a first caret at 0 is still reported.
  self->m_reportedCaret = caret;
  QAccessibleTextCursorEvent event(edit, caret);
  QAccessible::updateAccessibility(&event);
}

CHtmlEdit* HtmlEditAccessible::edit() const { return static_cast<CHtmlEdit*>(widget()); }

long HtmlEditAccessible::Send(unsigned msg, unsigned long w, long l) const {
  return edit()->SendScintilla(msg, w, l);
}

void* HtmlEditAccessible::interface_cast(QAccessible::InterfaceType t) {
  // The result is a void pointer that the caller casts straight to the interface asked for, so
  // each cast must first pick the matching base; a plain this would give the wrong address.
  if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  if (t == QAccessible::EditableTextInterface)
    return static_cast<QAccessibleEditableTextInterface*>(this);
  return QAccessibleWidget::interface_cast(t);
}

QAccessible::State HtmlEditAccessible::state() const {
  QAccessible::State s = QAccessibleWidget::state();
  s.editable = true;
  s.multiLine = true;
  s.selectableText = true;
  return s;
}

// The index is kept by the control from its first use on, so a text no
// reader has asked about carries none.
int HtmlEditAccessible::OffsetOf(long position) const {
  // The control counts allocations, so the index is asked for only when it is missing.
  if (!(Send(QsciScintillaBase::SCI_GETLINECHARACTERINDEX) & kIndex))
    Send(QsciScintillaBase::SCI_ALLOCATELINECHARACTERINDEX, kIndex);
  const long line = Send(QsciScintillaBase::SCI_LINEFROMPOSITION, position);
  const long start = Send(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
  // Characters before the line plus those from its start to the position: if the line starts at
  // offset 40 and three bytes holding "éa" precede the position, the result is 42.
  return static_cast<int>(Send(QsciScintillaBase::SCI_INDEXPOSITIONFROMLINE, line, kIndex) +
                          Send(QsciScintillaBase::SCI_COUNTCHARACTERS, start, position));
}

long HtmlEditAccessible::PositionOf(int offset) const {
  // Besides giving the limit, this call goes through OffsetOf, which makes sure the index exists
  // before the queries below use it.
  const int count = characterCount();
  // Anything out of range, negative offsets included, means the end of the text.
  if (offset < 0 || offset > count) offset = count;
  const long line = Send(QsciScintillaBase::SCI_LINEFROMINDEXPOSITION, offset, kIndex);
  const long start = Send(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
  const long base = Send(QsciScintillaBase::SCI_INDEXPOSITIONFROMLINE, line, kIndex);
  // Only the characters from the line's start are walked: offset 42 in a line starting at 40 is
  // two steps from its first byte.
  return offset == count ? Send(QsciScintillaBase::SCI_GETLENGTH)
                         : Send(QsciScintillaBase::SCI_POSITIONRELATIVE, start, offset - base);
}

void HtmlEditAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
  const Selection sel = edit()->GetSel();
  if (selectionIndex != 0 || sel.start == sel.end) {
    *startOffset = *endOffset = 0;
    return;
  }
  *startOffset = OffsetOf(sel.start);
  *endOffset = OffsetOf(sel.end);
}

int HtmlEditAccessible::selectionCount() const {
  const Selection sel = edit()->GetSel();
  // A bare caret counts as no selection.
  return sel.start == sel.end ? 0 : 1;
}

void HtmlEditAccessible::addSelection(int startOffset, int endOffset) {
  // There is a single selection, so adding one replaces it.
  setSelection(0, startOffset, endOffset);
}

void HtmlEditAccessible::removeSelection(int selectionIndex) {
  if (selectionIndex != 0) return;
  const auto caret = static_cast<Position>(Send(QsciScintillaBase::SCI_GETCURRENTPOS));
  // Collapses at the caret, which stays where it is whichever end of the selection it was on.
  edit()->SetSel(caret, caret);
}

void HtmlEditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
  if (selectionIndex != 0) return;
  edit()->SetSel(static_cast<Position>(PositionOf(startOffset)),
                 static_cast<Position>(PositionOf(endOffset)));
}

int HtmlEditAccessible::cursorPosition() const {
  return OffsetOf(Send(QsciScintillaBase::SCI_GETCURRENTPOS));
}

void HtmlEditAccessible::setCursorPosition(int position) {
  const auto p = static_cast<Position>(PositionOf(position));
  edit()->SetSel(p, p);
}

QString HtmlEditAccessible::text(int startOffset, int endOffset) const {
  const auto start = static_cast<Position>(PositionOf(startOffset));
  const auto end = static_cast<Position>(PositionOf(endOffset));
  // Reversed or equal offsets give an empty string.
  if (end <= start) return {};
  const std::string bytes = edit()->GetTextRange(start, end);
  return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

QString HtmlEditAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                         int* startOffset, int* endOffset) const {
  const long p = PositionOf(offset);
  long start, end;
  switch (boundaryType) {
    case QAccessible::CharBoundary:
      start = p;
      end = Send(QsciScintillaBase::SCI_POSITIONAFTER, p);
      break;
    case QAccessible::WordBoundary:
      // The 1 restricts the search to word characters: between two spaces the range is empty, and
      // just after a word it is that word.
      start = Send(QsciScintillaBase::SCI_WORDSTARTPOSITION, p, 1);
      end = Send(QsciScintillaBase::SCI_WORDENDPOSITION, p, 1);
      break;
    case QAccessible::LineBoundary: {
      const long line = Send(QsciScintillaBase::SCI_LINEFROMPOSITION, p);
      start = Send(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
      // Ending at the next line's start makes the line break part of the line.
      end = Send(QsciScintillaBase::SCI_POSITIONFROMLINE, line + 1);
      if (end <= start) end = Send(QsciScintillaBase::SCI_GETLENGTH);
      break;
    }
    default:
      return QAccessibleTextInterface::textAtOffset(offset, boundaryType, startOffset, endOffset);
  }
  *startOffset = OffsetOf(start);
  *endOffset = OffsetOf(end);
  // Read back through the reported offsets, so the string and the range agree.
  return text(*startOffset, *endOffset);
}

int HtmlEditAccessible::characterCount() const {
  return OffsetOf(Send(QsciScintillaBase::SCI_GETLENGTH));
}

QRect HtmlEditAccessible::characterRect(int offset) const {
  const long p = PositionOf(offset);
  const long next = Send(QsciScintillaBase::SCI_POSITIONAFTER, p);
  const int x = static_cast<int>(Send(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, p));
  const int y = static_cast<int>(Send(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, p));
  const int x2 = static_cast<int>(Send(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, next));
  const int height = static_cast<int>(Send(QsciScintillaBase::SCI_TEXTHEIGHT,
                                           Send(QsciScintillaBase::SCI_LINEFROMPOSITION, p)));
  const QPoint topLeft = edit()->viewport()->mapToGlobal(QPoint(x, y));
  // At a line's end the next position may lie on the line below, further left: x 120 and x2 0
  // would give -120, so the width is kept to at least one pixel.
  return {topLeft, QSize(std::max(1, x2 - x), height)};
}

int HtmlEditAccessible::offsetAtPoint(const QPoint& point) const {
  const QPoint local = edit()->viewport()->mapFromGlobal(point);
  const long p = Send(QsciScintillaBase::SCI_POSITIONFROMPOINTCLOSE, local.x(), local.y());
  // The control gives a negative position when no text is close to the point; it must not reach
  // OffsetOf.
  return p < 0 ? -1 : OffsetOf(p);
}

void HtmlEditAccessible::scrollToSubstring(int startIndex, int endIndex) {
  // The second argument is the end the control favours, so the start stays in view when the range
  // does not fit.
  Send(QsciScintillaBase::SCI_SCROLLRANGE, PositionOf(endIndex), PositionOf(startIndex));
}

QString HtmlEditAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
  *startOffset = *endOffset = offset;
  return {};
}

void HtmlEditAccessible::deleteText(int startOffset, int endOffset) {
  replaceText(startOffset, endOffset, QString());
}

void HtmlEditAccessible::insertText(int offset, const QString& text) {
  replaceText(offset, offset, text);
}

// As typed text is: one undoable change, within the text limit.
void HtmlEditAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
  // ReplaceSel acts on the selection, so the range has to be selected first; the user's own
  // selection is lost.
  setSelection(0, startOffset, endOffset);
  edit()->ReplaceSel(text.toStdString(), true);
}

}  // namespace lumbrel
