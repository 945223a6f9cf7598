// SPDX-License-Identifier: GPL-3.0-or-later
// What assistive technologies see of a CHtmlEdit: editable text with a text
// interface. It replaces the text control library's own, which counts the
// characters from the start of the text after every caret move and every
// paint once anything has asked for the interface, active reader or not: a
// cost that grows with the caret's distance from the start. Here character
// offsets are worked out only when a reader asks, and the caret is reported
// only while one is active; both go through the control's line character
// index, so they cost a line's length, not the text's.
#pragma once

#include <QAccessibleEditableTextInterface>
#include <QAccessibleTextInterface>
#include <QAccessibleWidget>

namespace lumbrel {

class CHtmlEdit;

class HtmlEditAccessible : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
 public:
  explicit HtmlEditAccessible(CHtmlEdit* edit);

  // Puts the factory before the library's, once.
  static void Install();
  // After the control's display has been brought up to date: tells an
  // active reader where the caret went.
  static void CaretMayHaveMoved(CHtmlEdit* edit);

  void* interface_cast(QAccessible::InterfaceType t) override;
  QAccessible::State state() const override;

  void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
  int selectionCount() const override;
  void addSelection(int startOffset, int endOffset) override;
  void removeSelection(int selectionIndex) override;
  void setSelection(int selectionIndex, int startOffset, int endOffset) override;
  int cursorPosition() const override;
  void setCursorPosition(int position) override;
  QString text(int startOffset, int endOffset) const override;
  QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                       int* endOffset) const override;
  int characterCount() const override;
  QRect characterRect(int offset) const override;
  int offsetAtPoint(const QPoint& point) const override;
  void scrollToSubstring(int startIndex, int endIndex) override;
  QString attributes(int offset, int* startOffset, int* endOffset) const override;
  void deleteText(int startOffset, int endOffset) override;
  void insertText(int offset, const QString& text) override;
  void replaceText(int startOffset, int endOffset, const QString& text) override;

 private:
  CHtmlEdit* edit() const;
  long Send(unsigned msg, unsigned long w = 0, long l = 0) const;
  // Character offset of a byte position, and back.
  int OffsetOf(long position) const;
  long PositionOf(int offset) const;

  int m_reportedCaret = -1;
};

}  // namespace lumbrel
