// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ui/preedit_overlay.h"

#include <QPainter>
#include <QTextCharFormat>
#include <algorithm>
#include <cmath>

namespace lumbrel {

PreeditOverlay::PreeditOverlay(QWidget* viewport) : QWidget(viewport) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  // Every pixel is painted here: the control beneath need not repaint.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::NoFocus);
  hide();
}

// Lays the composition out afresh on each input method event. Width, CursorX and paintEvent then
// read the finished layout, so a caller measures after this call, not before.
void PreeditOverlay::SetPreedit(const QString& text,
                                const QList<QInputMethodEvent::Attribute>& attributes,
                                const QFont& font, const QColor& colour, const QColor& background) {
  m_colour = colour;
  m_background = background;
  // Without a Cursor attribute the cursor is drawn at the end of the text.
  m_cursor = static_cast<int>(text.size());
  m_cursorVisible = true;
  QList<QTextLayout::FormatRange> formats;
  for (const QInputMethodEvent::Attribute& a : attributes) {
    if (a.type == QInputMethodEvent::Cursor) {
      // The start is clamped to the text: 9 in a text of 4 units becomes 4. A length of 0 means
      // the cursor is not to be drawn.
      m_cursor = std::clamp(a.start, 0, static_cast<int>(text.size()));
      m_cursorVisible = a.length != 0;
    } else if (a.type == QInputMethodEvent::TextFormat) {
      const QTextCharFormat f = a.value.value<QTextFormat>().toCharFormat();
      if (f.isValid()) formats.append({a.start, a.length, f});
    }
  }
  m_layout.clearLayout();
  m_layout.setText(text);
  m_layout.setFont(font);
  m_layout.setFormats(formats);
  m_layout.beginLayout();
  QTextLine line = m_layout.createLine();
  if (line.isValid()) line.setLineWidth(1e6);
  m_layout.endLayout();
  if (text.isEmpty()) {
    hide();
    m_tail.clear();
    return;
  }
  show();
  raise();
  update();
}

int PreeditOverlay::Width() const {
  // Rounded up so the tail starts clear of the last glyph: a width of 20.2 gives 21.
  return IsComposing() ? static_cast<int>(std::ceil(m_layout.lineAt(0).naturalTextWidth())) : 0;
}

int PreeditOverlay::CursorX() const {
  return IsComposing() ? static_cast<int>(std::lround(m_layout.lineAt(0).cursorToX(m_cursor))) : 0;
}

void PreeditOverlay::Place(const QRect& area, int ascent, std::vector<Piece> tail) {
  // Nothing moved, so no repaint; a changed composition has already asked for its own in
  // SetPreedit.
  if (area == geometry() && ascent == m_ascent && tail == m_tail) return;
  setGeometry(area);
  m_ascent = ascent;
  m_tail = std::move(tail);
  update();
}

void PreeditOverlay::paintEvent(QPaintEvent* /*e*/) {
  QPainter painter(this);
  painter.fillRect(rect(), m_background);
  if (!IsComposing()) return;
  // On the control's baseline, whatever fonts the composition falls back to.
  const QTextLine line = m_layout.lineAt(0);
  // The layout is drawn from its top, so a fallback font's taller line starts higher: m_ascent 15
  // and a line ascent of 18 give y = -3, baseline still 15.
  const QPointF at(0, m_ascent - line.ascent());
  painter.setPen(m_colour);
  m_layout.draw(&painter, at);
  const int shift = Width();
  for (const Piece& p : m_tail) {
    painter.setFont(p.font);
    painter.setPen(p.colour);
    // With a composition 21 wide, a piece at x 8 is drawn at 29.
    painter.drawText(QPointF(shift + p.x, m_ascent), p.text);
  }
  if (m_cursorVisible) {
    painter.setPen(m_colour);
    m_layout.drawCursor(&painter, at, m_cursor, 1);
  }
}

}  // namespace lumbrel
