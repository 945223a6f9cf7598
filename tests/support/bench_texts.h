// SPDX-License-Identifier: GPL-3.0-or-later
// Texts made for benchmarks.
#pragma once

#include <cstddef>
#include <string>

namespace lumbrel::test {

// About `bytes` of plain HTML-like text holding exactly `matches` copies of
// `needle` (a byte that does not occur otherwise), spread evenly.
std::string TextWithMatches(std::size_t bytes, int matches, char needle);

}  // namespace lumbrel::test
