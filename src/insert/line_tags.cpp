// SPDX-License-Identifier: GPL-3.0-or-later
#include "insert/line_tags.h"

#include "assist/tag_scanner.h"

namespace lumbrel {

void InsertLineTag(CEditSurface& s, std::string_view line) {
  s.SetSelectionStyle(STYLE_TAG);
  if (ScanTagContext(s) != TC_TAG) s.ReplaceSel(line, true);
  // Blue bold again, not plain text: the keystroke handler restyles what is
  // typed next by its own context.
  s.SetSelectionStyle(STYLE_TAG);
}

}  // namespace lumbrel
