// SPDX-License-Identifier: GPL-3.0-or-later
// The one-pass Replace All against replacing match by match, on any surface.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "editor/edit_surface.h"

namespace lumbrel::test {

// Random styled texts with an undo history, find and replace texts, options,
// modified flags and text limits: ReplaceAll on one surface from `make` and
// ReplaceAllMatchByMatch on another must leave the same bytes, styles, selection,
// insertion style, modified flag and undo. The first difference, or empty.
using SurfaceMaker = std::function<std::unique_ptr<CEditSurface>()>;
std::string ReplaceAllDiffersFromMatchByMatch(const SurfaceMaker& make, int rounds, unsigned seed);

}  // namespace lumbrel::test
