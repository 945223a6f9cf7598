// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/styled_text.h"

#include <optional>

namespace lumbrel::test {

namespace {

// Writes a text with a mark in front of each run of bytes that share a style. Render walks the
// bytes, and the two StyledText forms only tell it where a byte's style comes from. The marks are
// looked up by the number of the StyleId, so their order must follow the enum.
const char* Mark(std::optional<StyleId> id) {
  static const char* const kMarks[] = {"{TEXT}", "{TAG}", "{VALUE}", "{COMMENT}"};
  return id ? kMarks[static_cast<int>(*id)] : "{?}";
}

template <class StyleAt>
std::string Render(std::string_view text, StyleAt styleAt) {
  std::string out;
  const char* last = nullptr;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char* mark = Mark(styleAt(i));
    // Comparing pointers is enough, as Mark returns the same literal for the same style; the null
    // start makes the first byte get a mark.
    if (mark != last) out += mark;
    last = mark;
    out += text[i];
  }
  return out;
}

}  // namespace

std::string StyledText(const CEditSurface& s) {
  return Render(s.TextView(), [&](std::size_t i) { return StyleIdOf(s.GetStyleAt(static_cast<Position>(i))); });
}

std::string StyledText(std::string_view text, std::span<const StyleId> styles) {
  return Render(text, [&](std::size_t i) -> std::optional<StyleId> {
    if (i < styles.size()) return styles[i];
    return std::nullopt;
  });
}

}  // namespace lumbrel::test
