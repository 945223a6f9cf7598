// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mdi_layout.h"

#include <gtest/gtest.h>

namespace lumbrel::test {
namespace {

// Areas run from roomy to smaller than two steps. At 766x505 with step 28 the height bound is 3h
// >= 1010 - 84, so at least 309 pixels; at 200x40 it falls to -4 and only the containment checks
// still bind.
TEST(MdiLayoutTest, CascadeStepsStayInsideTheAreaAtOneUsefulSize) {
  struct Case {
    QSize area;
    int step;
  };
  const Case cases[] = {{{766, 505}, 28}, {{1200, 900}, 24}, {{300, 120}, 28}, {{200, 40}, 28}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.area.width() << "x" << c.area.height() << " step " << c.step);
    const QRect first = CascadeRect(c.area, c.step, 0);
    EXPECT_EQ(first.topLeft(), QPoint(0, 0));
    // Two thirds of the height at least, so the text shows.
    EXPECT_GE(first.height() * 3, c.area.height() * 2 - 3 * c.step);
    // Forty windows go past the point where the steps start again: at 766x505 that is already
    // window 7, so the wrap is crossed several times.
    for (int n = 0; n < 40; ++n) {
      const QRect r = CascadeRect(c.area, c.step, n);
      EXPECT_TRUE(QRect(QPoint(0, 0), c.area).contains(r)) << n;
      EXPECT_EQ(r.size(), first.size()) << n;
      // For n = 0 this asks for step -1; the n > 0 test below keeps that result out of the
      // comparison.
      const QRect before = CascadeRect(c.area, c.step, n - 1);
      // The next step, or back at the top-left.
      if (n > 0 && r.topLeft() != QPoint(0, 0)) {
        EXPECT_EQ(r.topLeft(), before.topLeft() + QPoint(c.step, c.step)) << n;
      }
    }
  }
  // Windows enough start the steps again.
  EXPECT_EQ(CascadeRect({766, 505}, 28, 7).topLeft(), QPoint(0, 0));
}

TEST(MdiLayoutTest, TilesFillTheAreaAboveTheMinimisedBars) {
  const QRect area(0, 0, 700, 500);
  const QList<QSize> bars = {{200, 24}, {200, 24}, {200, 24}, {200, 24}};
  // Three bars take 600 of the 700 pixels and a fourth would end at 800, so it goes up a row, from
  // top 476 to 452.
  const QList<QRect> icons = IconRects(area, bars);
  // Three bars fit in the bottom row, the fourth starts the row above.
  ASSERT_EQ(icons.size(), 4);
  EXPECT_EQ(icons[0], QRect(0, 476, 200, 24));
  EXPECT_EQ(icons[2], QRect(400, 476, 200, 24));
  EXPECT_EQ(icons[3], QRect(0, 452, 200, 24));
  const QRect above = AreaAboveIcons(area, bars);
  EXPECT_EQ(above, QRect(0, 0, 700, 452));
  EXPECT_EQ(AreaAboveIcons(area, {}), area);

  // 452 rows do not divide evenly by 3 or 7, so the checks on both edges make the tiles absorb the
  // remainder.
  for (int count : {1, 2, 3, 7}) {
    const QList<QRect> tiles = TileRects(above, count);
    ASSERT_EQ(tiles.size(), count);
    EXPECT_EQ(tiles.front().top(), above.top()) << count;
    EXPECT_EQ(tiles.back().bottom(), above.bottom()) << count;
    for (int i = 0; i < count; ++i) {
      EXPECT_EQ(tiles[i].width(), above.width()) << count;
      if (i > 0) {
        // QRect::bottom() is the last row inside the rectangle, so tiles that touch without
        // overlapping differ by one.
        EXPECT_EQ(tiles[i].top(), tiles[i - 1].bottom() + 1) << count;
      }
      for (const QRect& icon : icons) EXPECT_FALSE(tiles[i].intersects(icon)) << count;
    }
  }
}

}  // namespace
}  // namespace lumbrel::test
