// SPDX-License-Identifier: GPL-3.0-or-later
// The Scintilla style numbers that stand for CharStyles. 0..3 are the four
// styles in StyleId order, so the recolour's ids can be handed over as style
// bytes unchanged; any other colour and weight gets a number on first use.
// The table is shared by every control, so views sharing one document read
// the same style bytes the same way.
#pragma once

#include <optional>
#include <vector>

#include "editor/edit_surface.h"

namespace lumbrel {

class StyleNumbers {
 public:
  static StyleNumbers& Shared();

  // The number for s, allocated when new; nullopt when every number is taken.
  std::optional<int> NumberOf(const CharStyle& s);
  CharStyle StyleOf(int number) const;
  // Every allocated number with its style, in allocation order (0..3 first).
  int Count() const { return static_cast<int>(m_styles.size()); }
  int NumberAt(int index) const;
  const CharStyle& StyleAt(int index) const { return m_styles[index]; }

 private:
  StyleNumbers();
  std::vector<CharStyle> m_styles;  // by index; NumberAt maps an index to its number
};

}  // namespace lumbrel
