// SPDX-License-Identifier: GPL-3.0-or-later
// The line-break and paragraph commands: the tag and a CR LF at the caret,
// replacing the selection, except inside an open tag, where nothing is
// inserted. Logic over CEditSurface only.
#pragma once

#include <string_view>

#include "editor/edit_surface.h"

namespace lumbrel {

inline constexpr std::string_view kBrLineText = "<BR>\r\n";
inline constexpr std::string_view kPLineText = "<P>\r\n";

// Both commands: style the selection blue bold, insert `line` unless the
// caret is inside an open tag, then make blue bold the insertion style.
void InsertLineTag(CEditSurface& s, std::string_view line);

inline void OnInsertBr(CEditSurface& s) { InsertLineTag(s, kBrLineText); }
inline void OnInsertP(CEditSurface& s) { InsertLineTag(s, kPLineText); }

}  // namespace lumbrel
