// SPDX-License-Identifier: GPL-3.0-or-later
// Colours as HTML text: "#" and six upper-case hex digits, red first.
#pragma once

#include <optional>
#include <string>

#include "editor/edit_surface.h"

namespace lumbrel {

std::string FormatHtmlColor(COLORREF color);
std::string FormatQuotedHtmlColor(COLORREF color);

// The colour pick: a modal colour dialog starting at black with no options.
// OK gives the chosen colour; anything else gives nothing.
class ColorPicker {
 public:
  virtual ~ColorPicker() = default;
  virtual std::optional<COLORREF> PickColor() = 0;
};

}  // namespace lumbrel
