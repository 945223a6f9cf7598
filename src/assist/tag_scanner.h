// SPDX-License-Identifier: GPL-3.0-or-later
// Questions about the text before the caret, answered by looking only at the
// bytes "<", ">", "!", "-", "/", "=", space and the two quotes. Each function
// has a (text, caret) form and a surface form whose caret is the end of the
// selection. The surface form of ScanTagContext keeps checkpoints of the
// forward scan on the surface, so a keystroke deep in a large text does not
// rescan from the start; the result is always that of the scan from the start.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "editor/edit_surface.h"

namespace lumbrel {

enum TagContext : int { TC_OVERCLOSED = -1, TC_TEXT = 0, TC_TAG = 1, TC_COMMENT = 2 };

// The forward scan's state after some prefix of the text: the count of "<"
// minus ">" and whether the last comment marker opened a comment.
struct ScanState {
  std::int64_t depth = 0;
  bool inComment = false;
  friend bool operator==(const ScanState&, const ScanState&) = default;
};

// Advances `state` over the bytes [from, to) as the scan does for a caret at
// least three bytes beyond `to` (every "<!--" starting before `to` counts as
// a comment opener). Returns where the last comment marker it met lies (the
// "<" of "<!--", the ">" of "-->"), or -1: the byte that last set
// inComment. What the bytes do to depth and inComment does not depend on the
// state, so after an edit a later state differs from the one before by a
// constant depth and, up to the next marker, by inComment.
Position AdvanceScan(ScanState& state, std::string_view t, Position from, Position to);
// The context for caret c given the state after [0, max(0, c - 3)).
TagContext FinishScan(ScanState stateBeforeLast3, std::string_view t, Position c);

TagContext ScanTagContext(std::string_view t, Position c);
Position FindStrayOpenBracket(std::string_view t, Position c);
Position FindTokenStart(std::string_view t, Position c);
std::string GetCurrentToken(std::string_view t, Position c);
bool IsDoubleQuoteBalanced(std::string_view t, Position c);
bool IsSingleQuoteBalanced(std::string_view t, Position c);
bool HasSpaceSinceOpenBracket(std::string_view t, Position c);
bool HasEqualsSinceSpace(std::string_view t, Position c);

TagContext ScanTagContext(const CEditSurface& s);
Position FindStrayOpenBracket(const CEditSurface& s);
Position FindTokenStart(const CEditSurface& s);
std::string GetCurrentToken(const CEditSurface& s);
bool IsDoubleQuoteBalanced(const CEditSurface& s);
bool IsSingleQuoteBalanced(const CEditSurface& s);
bool HasSpaceSinceOpenBracket(const CEditSurface& s);
bool HasEqualsSinceSpace(const CEditSurface& s);

}  // namespace lumbrel
