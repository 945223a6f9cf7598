// SPDX-License-Identifier: GPL-3.0-or-later
#include "insert/html_color.h"

#include <cstdio>

namespace lumbrel {

namespace {

// "%06X" gives blue, green, red; the text wants red, green, blue. Only the
// low 24 bits are a colour: a stray top byte would otherwise lengthen the
// digits and shift every piece.
std::string RgbDigits(COLORREF color) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "%06X", static_cast<unsigned>(color & 0x00FFFFFFu));
  const std::string bgr(hex);
  return bgr.substr(4, 2) + bgr.substr(2, 2) + bgr.substr(0, 2);
}

}  // namespace

std::string FormatHtmlColor(COLORREF color) { return "#" + RgbDigits(color); }

std::string FormatQuotedHtmlColor(COLORREF color) { return "\"#" + RgbDigits(color) + "\""; }

}  // namespace lumbrel
