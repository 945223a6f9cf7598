// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/char_steps.h"

#include <algorithm>

namespace lumbrel {

namespace {

// Measures steps and offsets around a position, working only on the few bytes a Nearby holds.
// CharacterLengthAt decides whether a valid character starts at an index; StepBefore, StepAfter
// and InsideBy test for a CR LF pair first and then rely on it. InsideUntilEnd combines InsideBy
// with StepAfter, and nothing is kept between calls.
bool IsTrail(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

int CharacterLengthAt(std::string_view s, std::size_t i) {
  if (i >= s.size()) return 0;
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
  const unsigned char c = b(0);
  if (c < 0x80) return 1;
  // C0 and C1 could only start overlong forms, and F5 upwards would pass U+10FFFF, so they count
  // as no lead byte.
  const int n = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
  if (n == 0 || i + n > s.size()) return 0;
  for (int k = 1; k < n; ++k)
    if (!IsTrail(b(k))) return 0;
  if (n == 3) {
    if (c == 0xE0 && b(1) < 0xA0) return 0;  // overlong
    if (c == 0xED && b(1) >= 0xA0) return 0;  // surrogate
    if (c == 0xEF && b(1) == 0xBF && b(2) >= 0xBE) return 0;                     // U+FFFE, U+FFFF
    if (c == 0xEF && b(1) == 0xB7 && b(2) >= 0x90 && b(2) <= 0xAF) return 0;  // U+FDD0..U+FDEF
  }
  if (n == 4) {
    if (c == 0xF0 && b(1) < 0x90) return 0;  // overlong
    if (c == 0xF4 && b(1) > 0x8F) return 0;  // beyond U+10FFFF
    if ((b(1) & 0x0F) == 0x0F && b(2) == 0xBF && b(3) >= 0xBE) return 0;  // U+nFFFE, U+nFFFF
  }
  return n;
}

Position StepBefore(const Nearby& n) {
  const std::string_view s = n.Bytes();
  const Position p = n.At();
  if (p <= 0) return 0;
  if (p >= 2 && s[p - 2] == '\r' && s[p - 1] == '\n') return 2;
  // Only a character ending exactly at p counts: for E3 81 82 and p = 3, q = 0 has length 3, so
  // the step is 3.
  for (Position q = std::max<Position>(0, p - 4); q < p - 1; ++q)
    if (CharacterLengthAt(s, q) == p - q) return p - q;
  return 1;
}

Position StepAfter(const Nearby& n) {
  const std::string_view s = n.Bytes();
  const Position p = n.At();
  if (p >= static_cast<Position>(s.size())) return 0;
  if (s[p] == '\r' && p + 1 < static_cast<Position>(s.size()) && s[p + 1] == '\n') return 2;
  return std::max(1, CharacterLengthAt(s, p));
}

Position InsideBy(const Nearby& n) {
  const std::string_view s = n.Bytes();
  const Position p = n.At();
  if (p <= 0 || p >= static_cast<Position>(s.size())) return 0;
  if (s[p - 1] == '\r' && s[p] == '\n') return 1;
  // For the same three bytes and p = 2, k = 1 meets a trail byte (length 0) and k = 2 finds 3 > 2,
  // so the result is 2.
  for (Position k = 1; k <= 3 && k <= p; ++k)
    if (CharacterLengthAt(s, p - k) > k) return k;
  return 0;
}

Position InsideUntilEnd(const Nearby& n) {
  const Position back = InsideBy(n);
  if (back == 0) return 0;
  // Measured from the start of the pair or character: length 3 less back 2 leaves 1.
  return StepAfter(n.MovedBy(-back)) - back;
}

}  // namespace lumbrel
