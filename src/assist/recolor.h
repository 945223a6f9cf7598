// The full recolour: tags blue bold, quoted values inside tags red bold,
// comment bodies green, everything else black. The result is byte for byte
// that of the five passes (tags, comments, single-quoted values,
// double-quoted values over a black text), computed in one forward sweep over
// the bytes "<", ">" and the two quotes.
#pragma once

#include <string_view>
#include <vector>

#include "editor/edit_surface.h"

namespace lumbrel {

// The style of every byte of t after a full recolour.
std::vector<StyleId> ComputeRecolorStyles(std::string_view t);
// The same into `styles`, reusing its storage.
void ComputeRecolorStyles(std::string_view t, std::vector<StyleId>& styles);
// The same, looking at the text one byte at a time: the portable path, and
// the reference the vector path is checked against.
void ComputeRecolorStylesScalar(std::string_view t, std::vector<StyleId>& styles);

// Restyles the whole surface; changes no byte and leaves the selection as it
// found it.
void RecolorAll(CEditSurface& s);

}  // namespace lumbrel
