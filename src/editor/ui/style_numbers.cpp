// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ui/style_numbers.h"

namespace lumbrel {

namespace {

// Scintilla keeps 32..39 for its own styles (the default style, line
// numbers, braces and the like); 255 is the last number a style byte holds.
constexpr int kFirstReserved = 32;
constexpr int kAfterReserved = 40;
constexpr int kLastNumber = 255;
constexpr int kCapacity = kFirstReserved + (kLastNumber - kAfterReserved + 1);

}  // namespace

StyleNumbers& StyleNumbers::Shared() {
  static StyleNumbers table;
  return table;
}

StyleNumbers::StyleNumbers() : m_styles(std::begin(kStyles), std::end(kStyles)) {}

int StyleNumbers::NumberAt(int index) const {
  return index < kFirstReserved ? index : index - kFirstReserved + kAfterReserved;
}

std::optional<int> StyleNumbers::NumberOf(const CharStyle& s) {
  for (int i = 0; i < Count(); ++i)
    if (m_styles[i] == s) return NumberAt(i);
  if (Count() >= kCapacity) return std::nullopt;
  m_styles.push_back(s);
  return NumberAt(Count() - 1);
}

CharStyle StyleNumbers::StyleOf(int number) const {
  int index = -1;
  if (number >= 0 && number < kFirstReserved) index = number;
  else if (number >= kAfterReserved && number <= kLastNumber) index = number - kAfterReserved + kFirstReserved;
  return index >= 0 && index < Count() ? m_styles[index] : STYLE_TEXT;
}

}  // namespace lumbrel
