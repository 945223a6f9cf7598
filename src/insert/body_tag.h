// SPDX-License-Identifier: GPL-3.0-or-later
// The BODY element built from the six fields of the BODY tag dialog and the
// selection, and the fields themselves as data: control ids, attribute,
// input limit and colour button.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "editor/edit_surface.h"

namespace lumbrel {

struct BodyTagField {
  int editId;
  std::string_view attribute;  // also the caption of the colour button
  int maxChars;                // 0: no input limit
  int buttonId;                // 0: no colour button
};

inline constexpr int kBodyFieldCount = 6;

// In the order the fields are exchanged and the attributes written.
inline constexpr std::array<BodyTagField, kBodyFieldCount> kBodyTagFields = {{
    {1003, "TEXT", 7, 1007},
    {1004, "LINK", 7, 1008},
    {1005, "ALINK", 0, 1009},
    {1006, "VLINK", 7, 1010},
    {1011, "BGCOLOR", 7, 1013},
    {1012, "BACKGROUND", 0, 0},
}};

using BodyTagValues = std::array<std::string, kBodyFieldCount>;

// "<BODY" with one ATTR="value" per non-empty field, values unchanged, then
// ">\r\n", the selection and "\r\n</BODY>".
std::string BuildBodyElement(const BodyTagValues& values, std::string_view selection);

// Characters (UTF-8 code points) in a field's text, as the input limit counts them.
int CountChars(std::string_view utf8);

// The first field, in exchange order, holding more characters than its limit.
std::optional<int> FindOverlongBodyField(const BodyTagValues& values);

// The standard message for a field over its limit.
std::string TooManyCharsMessage(int maxChars);

// The command after OK: wraps the selection in the element, as one undoable
// change, then recolours the whole text.
void InsertBodyElement(CEditSurface& s, const BodyTagValues& values);

}  // namespace lumbrel
