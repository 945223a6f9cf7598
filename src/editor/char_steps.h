// SPDX-License-Identifier: GPL-3.0-or-later
// Where a caret may rest in a text of bytes, and how far the caret keys,
// Backspace and Delete step. A step is a CR LF pair, a whole UTF-8
// character, or one byte that is not part of one (a page opened as bytes),
// counted as the text control counts them: the noncharacters U+FFFE, U+FFFF,
// U+nFFFE, U+nFFFF and U+FDD0..U+FDEF are bytes of their own too.
//
// Every answer depends only on the bytes within kReach of the position, so a
// control hands over just those (Nearby) instead of its whole text.
#pragma once

#include <array>
#include <string_view>

#include "editor/edit_surface.h"

namespace lumbrel {

inline constexpr Position kReach = 4;

// A copy of the bytes from max(0, p - kReach) to min(length, p + kReach),
// and p's index in them; p is a position of the whole text.
class Nearby {
 public:
  // bytesFrom(from, to) gives the text's bytes [from, to).
  template <class BytesFrom>
  static Nearby Of(Position p, Position length, BytesFrom bytesFrom);
  static Nearby Of(std::string_view text, Position p) {
    return Of(p, static_cast<Position>(text.size()),
              [&](Position from, Position to) { return text.substr(from, to - from); });
  }
  std::string_view Bytes() const { return {m_bytes.data(), m_size}; }
  Position At() const { return m_at; }
  Nearby MovedBy(Position delta) const {
    Nearby n = *this;
    n.m_at += delta;
    return n;
  }

 private:
  std::array<char, 2 * kReach> m_bytes{};
  std::size_t m_size = 0;
  Position m_at = 0;
};

// The length of the UTF-8 character starting at s[i]; 0 when none does.
int CharacterLengthAt(std::string_view s, std::size_t i);

// Bytes from p back to the step before it; 0 at the start of the text.
Position StepBefore(const Nearby& n);
// Bytes from p to the end of the step after it; 0 at the end of the text.
Position StepAfter(const Nearby& n);
// How far p lies past the start of the CR LF pair or character it is inside;
// 0 where a caret may rest.
Position InsideBy(const Nearby& n);
// How far p lies before the end of the CR LF pair or character it is inside.
Position InsideUntilEnd(const Nearby& n);

// A selection moved off the inside of characters and CR LF pairs: a caret to
// the start of what it is in, a selection's ends outwards to take it whole.
// nearbyOf(p) gives the Nearby of position p.
template <class NearbyOf>
Selection OnCharacters(Selection s, NearbyOf nearbyOf) {
  const bool caret = s.start == s.end;
  s.start -= InsideBy(nearbyOf(s.start));
  s.end = caret ? s.start : s.end + InsideUntilEnd(nearbyOf(s.end));
  return s;
}

template <class BytesFrom>
Nearby Nearby::Of(Position p, Position length, BytesFrom bytesFrom) {
  Nearby n;
  p = p < 0 ? 0 : p > length ? length : p;
  const Position from = p > kReach ? p - kReach : 0;
  const Position to = length - p > kReach ? p + kReach : length;
  const std::string_view bytes = bytesFrom(from, to);
  n.m_size = bytes.copy(n.m_bytes.data(), n.m_bytes.size());
  n.m_at = p - from;
  return n;
}

}  // namespace lumbrel
