// SPDX-License-Identifier: GPL-3.0-or-later
// The literal forms of the full recolour and the tag-context scan, written
// step by step as the passes are described, with no state carried between
// calls: the oracle the fast forms are checked against, and the slow figure
// in the benchmarks. Quadratic in the number of quotes.
#pragma once

#include <functional>
#include <string_view>

#include "assist/tag_scanner.h"
#include "editor/edit_surface.h"

namespace lumbrel::test {

// The forward scan from the start of t up to the caret c, byte by byte.
TagContext ScanTagContextLiteral(std::string_view t, Position c);

// The five passes over the surface through GetText, SetSel and
// SetSelectionStyle, one selection per tag, comment and value, and one
// from-the-start scan per quote.
void RecolorAllLiteral(CEditSurface& s);

// The same five passes, asking `context` about the surface (its selection
// made the empty one at the quote) instead of scanning from the start: with
// the surface form of ScanTagContext it checks the passes over texts too
// long for the literal scan.
using ContextOfSurface = std::function<TagContext(const CEditSurface&)>;
void RecolorAllPasses(CEditSurface& s, const ContextOfSurface& context);

}  // namespace lumbrel::test
