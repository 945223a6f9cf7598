// SPDX-License-Identifier: GPL-3.0-or-later
// The style bytes of a stretch of text kept as runs of one style: what a
// deletion keeps so that undo can bring the styles back. Text is styled in
// runs (a tag, a value, a stretch of plain text), so a run takes a few bytes
// where a byte per byte of text would double what a big deletion keeps.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "editor/edit_surface.h"

namespace lumbrel {

class StyleRuns {
 public:
  // Adds styles after those already kept.
  void Append(std::span<const char> styles);
  Position size() const { return m_length; }
  // Hands the styles back in order, at most `chunk` bytes a call:
  // put(offset, styles) with the offset from the first style kept.
  template <class Put>
  void Expand(std::size_t chunk, Put put) const {
    std::vector<char> buffer;
    buffer.reserve(chunk);
    Position offset = 0;
    for (std::uint32_t run : m_runs) {
      for (std::uint32_t left = run >> kStyleBits; left > 0;) {
        const std::uint32_t n =
            static_cast<std::uint32_t>(std::min<std::size_t>(left, chunk - buffer.size()));
        buffer.insert(buffer.end(), n, static_cast<char>(run & kStyleMask));
        left -= n;
        if (buffer.size() == chunk) {
          put(offset, std::span<const char>(buffer));
          offset += static_cast<Position>(buffer.size());
          buffer.clear();
        }
      }
    }
    if (!buffer.empty()) put(offset, std::span<const char>(buffer));
  }

 private:
  // A run is its length above the style byte.
  static constexpr int kStyleBits = 8;
  static constexpr std::uint32_t kStyleMask = 0xFF;
  static constexpr std::uint32_t kLongestRun = (std::uint32_t{1} << (32 - kStyleBits)) - 1;
  std::vector<std::uint32_t> m_runs;
  Position m_length = 0;
};

}  // namespace lumbrel
