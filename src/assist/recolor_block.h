// SPDX-License-Identifier: GPL-3.0-or-later
// A block of sixty-four bytes of the text as bit masks, and the styles of
// its bytes written from masks of their tags and values.
#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "editor/edit_surface.h"

namespace lumbrel::recolor {

// One block of sixty-four bytes, bit k for byte k: where its "<", ">" and
// '"' are, and whether it holds a "'" or a "<!" or "-" before ">", which
// may be part of a comment marker.
struct BlockBits {
  std::uint64_t open, close, dquote;
  bool unfit;
};

// The styles of the 64 bytes at p: value where `value` has the bit, else
// tag where `tag` has it, else text.
inline void PutBlock(std::uint8_t* p, std::uint64_t tag, std::uint64_t value) {
  static_assert(static_cast<int>(StyleId::Tag) == 1 && static_cast<int>(StyleId::Value) == 2 &&
                static_cast<int>(StyleId::Text) == 0, "ids as two bit planes");
  const std::uint64_t tagOnly = tag & ~value;
#if defined(__SSE2__)
  // Bit plane 0 of the ids (tag only) and plane 1 (value), each byte of a
  // plane repeated over the eight bytes it stands for.
  const __m128i planes = _mm_unpacklo_epi16(_mm_cvtsi64_si128(static_cast<long long>(tagOnly)),
                                            _mm_cvtsi64_si128(static_cast<long long>(value)));
  const __m128i bit = _mm_set_epi8(-128, 64, 32, 16, 8, 4, 2, 1, -128, 64, 32, 16, 8, 4, 2, 1);
  const __m128i one = _mm_set1_epi8(1);
  auto put16 = [&](std::uint8_t* q, __m128i fours) {  // plane 0's two bytes x4, then plane 1's
    const __m128i t = _mm_min_epu8(_mm_and_si128(_mm_unpacklo_epi32(fours, fours), bit), one);
    const __m128i v = _mm_min_epu8(_mm_and_si128(_mm_unpackhi_epi32(fours, fours), bit), one);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(q), _mm_or_si128(t, _mm_add_epi8(v, v)));
  };
  const __m128i pairsLo = _mm_unpacklo_epi8(planes, planes), pairsHi = _mm_unpackhi_epi8(planes, planes);
  put16(p, _mm_unpacklo_epi16(pairsLo, pairsLo));
  put16(p + 16, _mm_unpackhi_epi16(pairsLo, pairsLo));
  put16(p + 32, _mm_unpacklo_epi16(pairsHi, pairsHi));
  put16(p + 48, _mm_unpackhi_epi16(pairsHi, pairsHi));
#else
  for (int k = 0; k < 64; ++k) p[k] = static_cast<std::uint8_t>((tagOnly >> k & 1) | (value >> k & 1) << 1);
#endif
}

// Bit k set when an odd number of bits at or below k are.
inline std::uint64_t PrefixXor(std::uint64_t x) {
  x ^= x << 1;
  x ^= x << 2;
  x ^= x << 4;
  x ^= x << 8;
  x ^= x << 16;
  return x ^ x << 32;
}

}  // namespace lumbrel::recolor
