// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/style_runs.h"

namespace lumbrel {

// Packs style bytes into 32-bit runs, growing the last one while the style matches, even across
// calls; three bytes of style 5 become 0x305, and a full length opens another run.
void StyleRuns::Append(std::span<const char> styles) {
  for (char c : styles) {
    const auto style = static_cast<std::uint32_t>(static_cast<unsigned char>(c));
    if (!m_runs.empty() && (m_runs.back() & kStyleMask) == style &&
        (m_runs.back() >> kStyleBits) < kLongestRun)
      m_runs.back() += std::uint32_t{1} << kStyleBits;
    else
      m_runs.push_back((std::uint32_t{1} << kStyleBits) | style);
  }
  m_length += static_cast<Position>(styles.size());
}

}  // namespace lumbrel
