// SPDX-License-Identifier: GPL-3.0-or-later
// The input method's composition (preedit) standing in the line at the
// caret, as a text control shows inserted text: the input method's own
// formats (the underline of the text being composed, the highlight of the
// segment being converted) and its cursor, with the rest of the line moved
// aside after it. It is drawn over the control and never enters the text:
// the editing logic, the completion popup, the undo history, the recovery
// journal and a save see only what is committed.
#pragma once

#include <QInputMethodEvent>
#include <QTextLayout>
#include <QWidget>
#include <vector>

namespace lumbrel {

class PreeditOverlay : public QWidget {
 public:
  // A piece of the line after the caret, drawn as the control draws it:
  // x from the caret in the control's own layout.
  struct Piece {
    int x;
    QString text;
    QFont font;
    QColor colour;
    bool operator==(const Piece&) const = default;
  };

  explicit PreeditOverlay(QWidget* viewport);

  // The composition as an input method event gives it; an empty text hides it.
  void SetPreedit(const QString& text, const QList<QInputMethodEvent::Attribute>& attributes,
                  const QFont& font, const QColor& colour, const QColor& background);
  // Covers `area` of the viewport (from the caret to the right edge of the
  // caret's line), the text's baseline `ascent` below its top, and draws
  // `tail` after the composition.
  void Place(const QRect& area, int ascent, std::vector<Piece> tail);
  QString Text() const { return m_layout.text(); }
  bool IsComposing() const { return !m_layout.text().isEmpty(); }
  // The composition's width and its cursor's distance from its start.
  int Width() const;
  int CursorX() const;

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QTextLayout m_layout;
  QColor m_colour, m_background;
  int m_cursor = 0;  // UTF-16 index into the text
  bool m_cursorVisible = true;
  int m_ascent = 0;
  std::vector<Piece> m_tail;
};

}  // namespace lumbrel
