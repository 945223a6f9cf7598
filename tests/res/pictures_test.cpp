// SPDX-License-Identifier: GPL-3.0-or-later
#include "res/pictures.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace lumbrel {
namespace {

// Checks the drawn pictures, which are rows of text with one palette character per pixel.
// ExpectWellFormed tests the size, the characters and that something is drawn; Joined turns a
// picture into one string for the tests that compare pictures or look for a colour. ToolbarPicture
// and IconPicture are both expected to give a picture without rows for a request outside their
// range.
void ExpectWellFormed(const Picture& p, int width, int height, const std::string& what) {
  SCOPED_TRACE(what);
  ASSERT_EQ(p.width, width);
  ASSERT_EQ(p.height, height);
  ASSERT_EQ(static_cast<int>(p.rows.size()), height);
  bool drawn = false;
  for (std::string_view row : p.rows) {
    ASSERT_EQ(static_cast<int>(row.size()), width) << row;
    for (char c : row) {
      EXPECT_TRUE(IsPaletteChar(c)) << c;
      // A '.' counts as blank, so a picture of dots alone fails.
      drawn |= c != '.';
    }
  }
  EXPECT_TRUE(drawn);
}

std::string Joined(const Picture& p) {
  std::string s;
  for (auto r : p.rows) s += r;
  return s;
}

TEST(Pictures, ToolbarPicturesAreDistinctButtonsOfTheRightSize) {
  std::set<std::string> seen;
  for (int i = 0; i < kToolbarPictureCount; ++i) {
    const Picture p = ToolbarPicture(i);
    ExpectWellFormed(p, kToolbarPictureWidth, kToolbarPictureHeight, "button " + std::to_string(i));
    EXPECT_TRUE(seen.insert(Joined(p)).second) << "button " << i << " repeats another";
  }
  EXPECT_EQ(ToolbarPicture(kToolbarPictureCount).rows.size(), 0u);
}

TEST(Pictures, AboutButtonIsAYellowQuestionMark) {
  // The last picture belongs to the About button, which the command table also places last.
  const std::string last = Joined(ToolbarPicture(kToolbarPictureCount - 1));
  EXPECT_NE(last.find('y'), std::string::npos);
  EXPECT_EQ(PaletteColour('y'), std::optional<COLORREF>(RGB(255, 255, 0)));
}

TEST(Pictures, IconsInBothSizes) {
  for (int res : {128, 129})
    for (int size : {32, 16}) ExpectWellFormed(IconPicture(res, size), size, size, std::to_string(res));
  EXPECT_NE(Joined(IconPicture(128, 16)), Joined(IconPicture(129, 16)));
  EXPECT_EQ(IconPicture(130, 16).rows.size(), 0u);
  EXPECT_EQ(IconPicture(128, 24).rows.size(), 0u);
}

}  // namespace
}  // namespace lumbrel
