// SPDX-License-Identifier: GPL-3.0-or-later
#include "insert/body_tag.h"

#include "assist/recolor.h"
#include "res/program_texts.h"

namespace lumbrel {

// Wraps the editor's selection in a BODY element made from the dialog's six texts, then recolours
// everything. Building checks no limits, so the over-limit search has to run first, as the dialog
// does at OK.
std::string BuildBodyElement(const BodyTagValues& values, std::string_view selection) {
  std::string t = "<BODY";
  for (int i = 0; i < kBodyFieldCount; ++i) {
    if (values[i].empty()) continue;
    t += ' ';
    t += kBodyTagFields[i].attribute;
    t += "=\"";
    t += values[i];
    t += '"';
  }
  t += ">\r\n";
  t += selection;
  t += "\r\n</BODY>";
  return t;
}

int CountChars(std::string_view utf8) {
  int n = 0;
  // Continuation bytes look like 10xxxxxx and are skipped, so "aé", three bytes long, counts as 2.
  for (unsigned char c : utf8)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

std::optional<int> FindOverlongBodyField(const BodyTagValues& values) {
  for (int i = 0; i < kBodyFieldCount; ++i) {
    const int limit = kBodyTagFields[i].maxChars;
    // A limit of 0 skips the field, however long.
    if (limit > 0 && CountChars(values[i]) > limit) return i;
  }
  return std::nullopt;
}

std::string TooManyCharsMessage(int maxChars) {
  return FormatText(ProgramText::LengthAtMost, {std::to_string(maxChars)});
}

void InsertBodyElement(CEditSurface& s, const BodyTagValues& values) {
  s.ReplaceSel(BuildBodyElement(values, s.GetSelText()), true);
  RecolorAll(s);
}

}  // namespace lumbrel
