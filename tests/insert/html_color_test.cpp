// SPDX-License-Identifier: GPL-3.0-or-later
#include "insert/html_color.h"

#include <gtest/gtest.h>

namespace lumbrel {
namespace {

// Checks that a COLORREF is written as # and six upper-case hex digits, bare or in double quotes,
// whatever its top byte holds.
struct ColorCase {
  unsigned r, g, b;
  const char* text;
};

TEST(HtmlColorTest, RedGreenBlueAsUpperCaseHexDigits) {
  const ColorCase cases[] = {
      {0, 0, 0, "#000000"},       {255, 255, 255, "#FFFFFF"}, {255, 128, 0, "#FF8000"},
      {1, 2, 3, "#010203"},       {171, 205, 239, "#ABCDEF"}, {0, 0, 255, "#0000FF"},
      {16, 0, 15, "#10000F"},
  };
  for (const auto& c : cases) {
    // RGB puts red in the lowest byte, so the number cannot be printed as it stands: 255,128,0 is
    // 0x0080FF but must read #FF8000.
    const COLORREF color = RGB(c.r, c.g, c.b);
    EXPECT_EQ(FormatHtmlColor(color), c.text) << c.r << "," << c.g << "," << c.b;
    EXPECT_EQ(FormatQuotedHtmlColor(color), std::string("\"") + c.text + "\"")
        << c.r << "," << c.g << "," << c.b;
  }
}

TEST(HtmlColorTest, QuotedBlackIsNineCharacters) {
  // Seven characters of colour plus two quotes.
  EXPECT_EQ(FormatQuotedHtmlColor(RGB(0, 0, 0)).size(), 9u);
}

TEST(HtmlColorTest, AStrayTopByteDoesNotShiftTheDigits) {
  EXPECT_EQ(FormatHtmlColor(0x01000000u | RGB(255, 128, 0)), "#FF8000");
  EXPECT_EQ(FormatQuotedHtmlColor(0xFF000000u | RGB(1, 2, 3)), "\"#010203\"");
}

}  // namespace
}  // namespace lumbrel
