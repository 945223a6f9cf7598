// SPDX-License-Identifier: GPL-3.0-or-later
// Text and styles in one readable string: the bytes as they are, with
// {TEXT}, {TAG}, {VALUE} or {COMMENT} written before the first byte and
// wherever the style changes, {?} for any other style. For example
// {TAG}<a href={VALUE}"x"{TAG}>{TEXT}link{TAG}</a>
// Tests compare and print this form so a mismatch shows where it is.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "editor/edit_surface.h"

namespace lumbrel::test {

// The surface's text with the style of every byte.
std::string StyledText(const CEditSurface& s);
// `text` with styles[i] on byte i; bytes beyond the styles are marked {?}.
std::string StyledText(std::string_view text, std::span<const StyleId> styles);

}  // namespace lumbrel::test
