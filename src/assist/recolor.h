// The full recolour: tags blue bold, quoted values inside tags red bold,
// comment bodies green, everything else black. The result is byte for byte
// that of the five passes (tags, comments, single-quoted values,
// double-quoted values over a black text), computed in one forward pass.
#pragma once

#include <string_view>
#include <vector>

#include "editor/edit_surface.h"

namespace lumbrel {

// The style of every byte of t after a full recolour.
std::vector<StyleId> ComputeRecolorStyles(std::string_view t);

// Restyles the whole surface; changes no byte and leaves the selection as it
// found it.
void RecolorAll(CEditSurface& s);

}  // namespace lumbrel
