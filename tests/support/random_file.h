// SPDX-License-Identifier: GPL-3.0-or-later
// Random file contents for the load and save tests, and what loading then
// saving must make of them, worked out from the line rules alone: lines end
// at LF, a CR right before that LF is part of the line end, every line is
// saved with CR LF, a CR anywhere else is a byte of its line.
#pragma once

#include <random>
#include <string>
#include <string_view>

namespace lumbrel::test {

enum class LineEnds {
  Mixed,  // LF, CR LF, lone CRs, maybe no final line end, maybe empty
  CrLf,   // every line ends CR LF, as the program writes files
};

// Lines of random bytes: NULs, bytes that are not UTF-8, Japanese UTF-8,
// markup, CRs. With `megabyteLine` one line is a megabyte long.
std::string RandomFile(std::mt19937& rng, LineEnds ends, bool megabyteLine = false);

std::string ExpectedAfterRoundTrip(std::string_view file);

}  // namespace lumbrel::test
