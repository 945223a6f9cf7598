// SPDX-License-Identifier: GPL-3.0-or-later
// Random file contents for the load and save tests, and what loading then
// saving must make of them, worked out from the line rules alone: lines end
// at LF, a CR right before that LF is part of the line end, every line is
// saved with the document's line end, a CR anywhere else is a byte of its
// line.
#pragma once

#include <random>
#include <string>
#include <string_view>

#include "editor/line_ends.h"

namespace lumbrel::test {

enum class LineEnds {
  Mixed,  // LF, CR LF, lone CRs, maybe no final line end, maybe empty
  CrLf,   // every line ends CR LF, as the program writes files
  Lf,     // every line ends LF, the last one too, and none has a CR before it
};

// Lines of random bytes: NULs, bytes that are not UTF-8, Japanese UTF-8,
// markup, CRs. With `megabyteLine` one line is a megabyte long.
std::string RandomFile(std::mt19937& rng, LineEnds ends, bool megabyteLine = false);

// In CR LF mode: what the line rules make of a file.
std::string ExpectedAfterRoundTrip(std::string_view file);
// What saving the file's document unchanged makes of it in `mode`: each
// line with the mode's line end (a last line without one gains it), or for
// a document kept as bytes, the file itself.
std::string ExpectedAfterSave(std::string_view file, LineEndMode mode);

}  // namespace lumbrel::test
