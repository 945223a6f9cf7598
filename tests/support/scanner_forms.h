// SPDX-License-Identifier: GPL-3.0-or-later
// The scanner's surface forms, answered through the surface's checkpoints,
// against its forms over the text at the same caret.
#pragma once

#include <cstdint>
#include <random>
#include <string>

#include "editor/edit_surface.h"

namespace lumbrel::test {

// The names of the surface forms whose answer at the surface's caret differs
// from the literal one; empty when all agree.
std::string SurfaceFormsDiffer(const CEditSurface& s);

// Texts dense in the bytes the scan looks at.
std::string RandomScanText(std::mt19937& rng, std::size_t length);
// Short dense pieces between long stretches with quotes but no "<", space,
// "=" or "/": answers that reach back past several checkpoints.
std::string SparseScanText(std::mt19937& rng, std::size_t length);

// `rounds` of a few random inserts, deletes and undos anywhere in `s` (a
// text of many checkpoints), markers of comments, quotes and CR LF among
// them; after each round the surface forms are asked at random carets near
// the last edit, far after it and near the end. The first difference from
// the text forms, with where it was seen; empty when there is none.
std::string RandomEditsDiffer(CEditSurface& s, std::uint32_t seed, int rounds, bool sparse);

}  // namespace lumbrel::test
