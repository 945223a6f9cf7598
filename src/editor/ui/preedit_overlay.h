// SPDX-License-Identifier: GPL-3.0-or-later
// The input method's composition (preedit) shown at a text control's caret,
// with the input method's own formats (the underline of the text being
// composed, the highlight of the segment being converted) and its cursor.
// It is drawn over the control and never enters the text: the editing
// logic, the completion popup, the undo history and a save see only what
// is committed.
#pragma once

#include <QInputMethodEvent>
#include <QTextLayout>
#include <QWidget>

namespace lumbrel {

class PreeditOverlay : public QWidget {
 public:
  explicit PreeditOverlay(QWidget* viewport);

  // The composition as an input method event gives it; an empty text hides it.
  void SetPreedit(const QString& text, const QList<QInputMethodEvent::Attribute>& attributes,
                  const QFont& font, const QColor& colour, const QColor& background);
  // Puts it at the caret: the caret's top left in the viewport and the line height.
  void Place(QPoint caretTopLeft, int lineHeight);
  QString Text() const { return m_layout.text(); }
  bool IsComposing() const { return !m_layout.text().isEmpty(); }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QTextLayout m_layout;
  QColor m_colour, m_background;
  int m_cursor = 0;  // UTF-16 index into the text
  bool m_cursorVisible = true;
  int m_lineHeight = 0;
};

}  // namespace lumbrel
