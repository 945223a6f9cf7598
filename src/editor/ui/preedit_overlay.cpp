// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ui/preedit_overlay.h"

#include <QPainter>
#include <QTextCharFormat>
#include <cmath>

namespace lumbrel {

PreeditOverlay::PreeditOverlay(QWidget* viewport) : QWidget(viewport) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
  hide();
}

void PreeditOverlay::SetPreedit(const QString& text,
                                const QList<QInputMethodEvent::Attribute>& attributes,
                                const QFont& font, const QColor& colour, const QColor& background) {
  m_colour = colour;
  m_background = background;
  m_cursor = static_cast<int>(text.size());
  m_cursorVisible = true;
  QList<QTextLayout::FormatRange> formats;
  for (const QInputMethodEvent::Attribute& a : attributes) {
    if (a.type == QInputMethodEvent::Cursor) {
      m_cursor = a.start;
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
    return;
  }
  const QTextLine first = m_layout.lineAt(0);
  resize(static_cast<int>(std::ceil(first.naturalTextWidth())) + 2,
         std::max(m_lineHeight, static_cast<int>(std::ceil(first.height()))));
  show();
  raise();
  update();
}

void PreeditOverlay::Place(QPoint caretTopLeft, int lineHeight) {
  m_lineHeight = lineHeight;
  if (IsComposing()) resize(width(), std::max(lineHeight, static_cast<int>(m_layout.lineAt(0).height())));
  move(caretTopLeft);
}

void PreeditOverlay::paintEvent(QPaintEvent* /*e*/) {
  QPainter painter(this);
  painter.fillRect(rect(), m_background);
  painter.setPen(m_colour);
  // Centred on the line as the control centres its text.
  const QPointF at(0, (height() - m_layout.lineAt(0).height()) / 2);
  m_layout.draw(&painter, at);
  if (m_cursorVisible) m_layout.drawCursor(&painter, at, m_cursor, 1);
}

}  // namespace lumbrel
