// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mdi_layout.h"

#include <algorithm>

namespace lumbrel {

// Works out window rectangles by integer arithmetic, without state or real windows, and
// AreaAboveIcons calls IconRects itself so that the area left over matches the rows of bars.
QRect CascadeRect(const QSize& area, int step, int n) {
  step = std::max(step, 1);
  // About a third of the height goes to the steps, as many as fit.
  const int steps = std::max(area.height() / (3 * step), 0);
  // Height 600 and step 24 give 8 steps: window 8 starts at 192, is 408 high and just fits; window
  // 9 starts at 0 again.
  const int offset = step * (std::max(n, 0) % (steps + 1));
  const QSize size(std::max(area.width() - steps * step, 1), std::max(area.height() - steps * step, 1));
  return QRect(QPoint(offset, offset), size);
}

QList<QRect> TileRects(const QRect& area, int count) {
  QList<QRect> rects;
  if (count <= 0) return rects;
  const int h = area.height() / count;
  for (int i = 0; i < count; ++i) {
    const int top = area.top() + i * h;
    // The last tile takes the remainder: a height of 100 for three gives 33, 33 and 34.
    const int bottom = i == count - 1 ? area.bottom() : top + h - 1;
    rects.append(QRect(QPoint(area.left(), top), QPoint(area.right(), bottom)));
  }
  return rects;
}

QList<QRect> IconRects(const QRect& area, const QList<QSize>& bars) {
  QList<QRect> rects;
  int x = area.left();
  int rowBottom = area.bottom();
  int rowHeight = 0;
  for (const QSize& s : bars) {
    // A row's first bar stays even when it is wider than the area, so no row is left empty.
    if (x > area.left() && x + s.width() - 1 > area.right()) {
      x = area.left();
      rowBottom -= rowHeight;
      rowHeight = 0;
    }
    rects.append(QRect(QPoint(x, rowBottom - s.height() + 1), s));
    x += s.width();
    rowHeight = std::max(rowHeight, s.height());
  }
  return rects;
}

QRect AreaAboveIcons(const QRect& area, const QList<QSize>& bars) {
  int top = area.bottom() + 1;
  for (const QRect& r : IconRects(area, bars)) top = std::min(top, r.top());
  QRect above = area;
  // With no bars the whole area is left; when the rows reach the top, one pixel row is.
  above.setBottom(std::max(top - 1, area.top()));
  return above;
}

}  // namespace lumbrel
