// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/bench_texts.h"

#include <algorithm>

namespace lumbrel::test {

// Repeats a short piece of HTML and puts a needle after each full chunk of it, for benchmarks that
// search or replace.
std::string TextWithMatches(std::size_t bytes, int matches, char needle) {
  const std::string filler = "<P>abc <B>def</B> ghi\r\n";
  std::string t;
  t.reserve(bytes);
  const std::size_t every = bytes / static_cast<std::size_t>(matches);
  while (t.size() < bytes) {
    // For 1000 bytes and 10 matches, every is 100: 99 filler bytes, then one needle.
    const std::size_t chunk = std::min(every - 1, bytes - t.size());
    for (std::size_t i = 0; i < chunk; ++i) t += filler[t.size() % filler.size()];
    if (t.size() < bytes) t += needle;
  }
  return t;
}

}  // namespace lumbrel::test
