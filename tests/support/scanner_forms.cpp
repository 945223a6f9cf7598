// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/scanner_forms.h"

#include "assist/tag_scanner.h"
#include "support/recolor_reference.h"

namespace lumbrel::test {

std::string SurfaceFormsDiffer(const CEditSurface& s) {
  const std::string text(s.TextView());
  const Position c = s.GetSel().end;
  std::string d;
  auto check = [&](const char* name, const auto& got, const auto& want) {
    if (got != want) d += std::string(name) + " ";
  };
  check("ScanTagContext", ScanTagContext(s), ScanTagContextLiteral(text, c));
  check("FindStrayOpenBracket", FindStrayOpenBracket(s), FindStrayOpenBracket(text, c));
  check("FindTokenStart", FindTokenStart(s), FindTokenStart(text, c));
  check("GetCurrentToken", GetCurrentToken(s), GetCurrentToken(text, c));
  check("IsDoubleQuoteBalanced", IsDoubleQuoteBalanced(s), IsDoubleQuoteBalanced(text, c));
  check("IsSingleQuoteBalanced", IsSingleQuoteBalanced(s), IsSingleQuoteBalanced(text, c));
  check("HasSpaceSinceOpenBracket", HasSpaceSinceOpenBracket(s), HasSpaceSinceOpenBracket(text, c));
  check("HasEqualsSinceSpace", HasEqualsSinceSpace(s), HasEqualsSinceSpace(text, c));
  return d;
}

}  // namespace lumbrel::test
