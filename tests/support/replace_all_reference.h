// Replace All as the loop the dialog's button first was: select each match
// in turn, replace it, search on after the inserted text. The reference the
// one-pass Replace All is compared against on both surfaces.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "editor/edit_surface.h"

namespace lumbrel::test {

void ReplaceAllLiteral(CEditSurface& s, std::string_view what, std::string_view with, unsigned flags);

// Random styled texts with an undo history, find and replace texts, options,
// modified flags and text limits: ReplaceAll on one surface from `make` and
// ReplaceAllLiteral on another must leave the same bytes, styles, selection,
// insertion style, modified flag and undo. The first difference, or empty.
using SurfaceMaker = std::function<std::unique_ptr<CEditSurface>()>;
std::string ReplaceAllDiffersFromLiteral(const SurfaceMaker& make, int rounds, unsigned seed);

}  // namespace lumbrel::test
