// SPDX-License-Identifier: GPL-3.0-or-later
// Where a message's lines break: between phrases (the texts' phrase marks,
// and after 、 and 。), at spaces and after the folder separators of a
// path; never inside a word or a file name, unless one piece alone is wider
// than a line (a long file name then breaks between characters, as it must).
// Every message box of the program is wrapped here. No Qt here.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace lumbrel {

// What a box breaks its lines with when it is told exactly where to.
inline constexpr std::string_view kLineSeparator = "\u2028";

// The width of a piece of UTF-8 text as it will be drawn.
using TextAdvance = std::function<int(std::string_view)>;

// `text` (UTF-8) with kLineSeparator put in so that no line is wider than
// `width`, and the phrase marks taken out; its own line breaks ("\n") stay,
// and nothing else changes.
std::string WrapMessage(std::string_view text, const TextAdvance& advance, int width);

}  // namespace lumbrel
