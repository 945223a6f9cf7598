// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/reading_score.h"

namespace lumbrel {

namespace {

// The next code point of well-formed UTF-8 from s[i]; -1 for a byte that
// does not start one (the byte alone is passed over).
std::int32_t NextCodePoint(std::string_view s, std::size_t& i) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  int n = c < 0x80 ? 0 : c >= 0xC2 && c < 0xE0 ? 1 : c >= 0xE0 && c < 0xF0 ? 2 : c >= 0xF0 && c < 0xF5 ? 3 : -1;
  if (n < 0 || i + static_cast<std::size_t>(n) >= s.size()) {
    ++i;
    return -1;
  }
  std::int32_t cp = n == 0 ? c : c & (0x3F >> n);
  for (int k = 1; k <= n; ++k) {
    if ((b(i + static_cast<std::size_t>(k)) & 0xC0) != 0x80) {
      ++i;
      return -1;
    }
    cp = cp << 6 | (b(i + static_cast<std::size_t>(k)) & 0x3F);
  }
  i += static_cast<std::size_t>(n) + 1;
  return cp;
}

bool IsAsciiLetter(std::int32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsLatinLetter(std::int32_t c) { return c >= 0xC0 && c <= 0xFF && c != 0xD7 && c != 0xF7; }
bool IsHalfWidthKana(std::int32_t c) { return c >= 0xFF66 && c <= 0xFF9D; }

}  // namespace

std::int64_t ReadingScore(std::string_view s) {
  std::int64_t score = 0;
  std::int32_t before = 0;
  for (std::size_t i = 0; i < s.size();) {
    const std::int32_t c = NextCodePoint(s, i);
    if (c < 0x20 ? c != '\t' && c != '\n' && c != '\r' && c != '\f' : c == 0x7F) {
      score -= 8;  // controls: no one writes them
    } else if (c < 0x80) {
      // An accented letter is a letter of a word when ASCII letters stand beside it.
      if (IsAsciiLetter(c) && IsLatinLetter(before)) ++score;
    } else if (c >= 0x3000 && c <= 0x30FF) {
      score += 4;  // kana and Japanese punctuation
    } else if (c >= 0x4E00 && c <= 0x9FFF) {
      score += 3;  // kanji
    } else if (IsHalfWidthKana(c)) {
      score += 2;
    } else if (c == 0xFF9E || c == 0xFF9F) {
      score += IsHalfWidthKana(before) ? 4 : -4;  // sound marks follow a kana
    } else if (c >= 0xFF01 && c <= 0xFF5E) {
      score += 1;  // full-width letters and signs
    } else if (IsLatinLetter(c)) {
      if (IsAsciiLetter(before)) ++score;
    } else if ((c >= 0x80 && c <= 0x9F) || (c >= 0xE000 && c <= 0xF8FF)) {
      score -= 8;  // controls and private use: no one writes them
    } else if (c >= 0xA0 && c <= 0xBF) {
      score -= 1;  // Latin-1 signs, which mostly stand for other bytes
    } else if (c >= 0xFF61 && c <= 0xFF65) {
      score -= 1;  // half-width punctuation
    }
    before = c;
  }
  return score;
}

}  // namespace lumbrel
