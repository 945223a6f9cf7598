// SPDX-License-Identifier: GPL-3.0-or-later
// The scanner's surface forms, answered through the surface's checkpoints,
// against its forms over the text at the same caret.
#pragma once

#include <string>

#include "editor/edit_surface.h"

namespace lumbrel::test {

// The names of the surface forms whose answer at the surface's caret differs
// from the literal one; empty when all agree.
std::string SurfaceFormsDiffer(const CEditSurface& s);

}  // namespace lumbrel::test
