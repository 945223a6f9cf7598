// SPDX-License-Identifier: GPL-3.0-or-later
// Styles kept as runs come back byte for byte, in pieces of any size.
#include "editor/style_runs.h"

#include <gtest/gtest.h>

#include <string>

namespace lumbrel {
namespace {

std::string Expanded(const StyleRuns& runs, std::size_t chunk) {
  std::string out;
  runs.Expand(chunk, [&](Position offset, std::span<const char> styles) {
    EXPECT_EQ(offset, static_cast<Position>(out.size()));
    EXPECT_LE(styles.size(), chunk);
    out.append(styles.begin(), styles.end());
  });
  return out;
}

TEST(StyleRuns, ComeBackAsTheyWereKept) {
  const std::string cases[] = {
      "",
      std::string(1, '\0'),
      "\1\1\1\2\2\0\0\0\0\3",
      "\1\2\1\2\1\2",
      std::string(1000, '\x7f') + std::string(3, '\xff') + std::string(5, '\1'),
      // Longer than one run can count.
      std::string((1u << 24) + 5, '\2') + "\3",
  };
  for (const std::string& styles : cases) {
    StyleRuns runs;
    // Appended in two parts that may split a run.
    const std::size_t half = styles.size() / 2;
    runs.Append(std::span<const char>(styles.data(), half));
    runs.Append(std::span<const char>(styles.data() + half, styles.size() - half));
    EXPECT_EQ(runs.size(), static_cast<Position>(styles.size()));
    for (std::size_t chunk : {std::size_t{1}, std::size_t{3}, std::size_t{65536}})
      EXPECT_EQ(Expanded(runs, chunk), styles) << styles.size() << " styles in pieces of " << chunk;
  }
}

}  // namespace
}  // namespace lumbrel
