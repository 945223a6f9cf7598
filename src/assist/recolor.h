// SPDX-License-Identifier: GPL-3.0-or-later
// The full recolour: tags blue bold, quoted values inside tags red bold,
// comment bodies green, everything else black. The result is byte for byte
// that of the five passes (tags, comments, single-quoted values,
// double-quoted values over a black text), computed in one forward sweep over
// the bytes "<", ">" and the two quotes.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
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

// The same styles handed to `take(start, styles)` a stretch at a time, in
// order and together covering t once: after each `window` bytes read, the
// bytes whose styles are final. A tag, comment or value still open holds its
// bytes back until it closes or the text ends.
void ComputeRecolorStylesInWindows(std::string_view t, std::size_t window,
                                   const std::function<void(std::size_t, std::span<const StyleId>)>& take);
inline constexpr std::size_t kRecolorWindow = 1 << 20;

// Writes the styles of a full recolour over the whole surface, and nothing
// else: the selection and the insertion style are not touched.
void ApplyRecolorStyles(CEditSurface& s);

// Restyles the whole surface; changes no byte and leaves the selection as it
// found it. Then makes the keystroke checks' checkpoints to the end.
void RecolorAll(CEditSurface& s);
// RecolorAll's styles alone, leaving the checkpoints to MakeScanCheckpoints.
void RecolorStyles(CEditSurface& s);
// Makes the checkpoints of the first `upTo` bytes, a part of what RecolorAll
// makes, so that it can be made a part at a time; gives whether they now
// reach the end of the text.
bool MakeScanCheckpoints(const CEditSurface& s, std::size_t upTo);

}  // namespace lumbrel
