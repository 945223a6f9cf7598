// SPDX-License-Identifier: GPL-3.0-or-later
// Where document windows go inside the main window's client area, as the
// platform's multi-document programs place them: each new window at the
// next cascade step from the top-left, cascades of equal windows, tiles one
// above the other, and the bars of minimised windows in rows along the
// bottom. Pure geometry; the main frame applies it.
#pragma once

#include <QList>
#include <QRect>
#include <QSize>

namespace lumbrel {

// Window n's rectangle in a cascade over `area`, `step` pixels (a title
// bar) apart: every window gets the same size, what the steps leave over,
// and the steps start again at the top-left before a window would leave
// the area.
QRect CascadeRect(const QSize& area, int step, int n);

// `count` windows one above the other, filling `area`.
QList<QRect> TileRects(const QRect& area, int count);

// The places of minimised bars of the given sizes, left to right along the
// bottom of `area`, a new row above when a row is full.
QList<QRect> IconRects(const QRect& area, const QList<QSize>& bars);

// The part of `area` left above the rows that IconRects fills.
QRect AreaAboveIcons(const QRect& area, const QList<QSize>& bars);

}  // namespace lumbrel
