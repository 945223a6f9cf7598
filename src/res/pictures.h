// SPDX-License-Identifier: GPL-3.0-or-later
// The program's pictures as data: the twelve toolbar pictures of bitmap 128
// (16 by 15 pixels each, in button order) and icons 128 and 129 (32 by 32
// and 16 by 16), drawn in the 16 colours of the standard palette. Each row
// is a string, one character a pixel; '.' is the background (the button
// face on the toolbar, transparent in an icon). No Qt here.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "editor/edit_surface.h"

namespace lumbrel {

struct Picture {
  int width = 0;
  int height = 0;
  std::span<const std::string_view> rows;
};

inline constexpr int kToolbarPictureWidth = 16;
inline constexpr int kToolbarPictureHeight = 15;
inline constexpr int kToolbarPictureCount = 12;

// The n-th toolbar picture (0-based, button order).
Picture ToolbarPicture(int index);
// Icon 128 (the application) or 129 (the document) at 32 or 16 pixels;
// an empty picture for any other.
Picture IconPicture(int resource, int size);

// The colour of one pixel character; nullopt for the background.
// Characters outside the palette are nullopt as well.
std::optional<COLORREF> PaletteColour(char pixel);
bool IsPaletteChar(char pixel);

}  // namespace lumbrel
