// SPDX-License-Identifier: GPL-3.0-or-later
#include "assist/recolor.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "assist/recolor_sweep.h"
#include "assist/tag_scan_cache.h"

namespace lumbrel {

namespace {

using recolor::Sweep;
using recolor::SweepBytes;
using VectorSweep = Sweep<true>;

#if defined(__SSE2__)
using recolor::BlockBits;

// Bit k set where p[k] is one of the four bytes.
LUMBREL_INLINE std::uint64_t EventBits64(const char* p) {
  std::uint64_t bits = 0;
  for (int k = 0; k < 4; ++k) {
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
    const __m128i lt = _mm_cmpeq_epi8(b, _mm_set1_epi8('<')), gt = _mm_cmpeq_epi8(b, _mm_set1_epi8('>'));
    const __m128i dq = _mm_cmpeq_epi8(b, _mm_set1_epi8('"')), sq = _mm_cmpeq_epi8(b, _mm_set1_epi8('\''));
    const auto m = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(lt, gt), _mm_or_si128(dq, sq))));
    bits |= std::uint64_t{m} << (16 * k);
  }
  return bits;
}

// The block of the 64 bytes at p, which has a byte before it and one after.
LUMBREL_INLINE BlockBits BitsOf(const char* p) {
  const __m128i lt = _mm_set1_epi8('<'), gt = _mm_set1_epi8('>'), dq = _mm_set1_epi8('"');
  const __m128i sq = _mm_set1_epi8('\''), bang = _mm_set1_epi8('!'), dash = _mm_set1_epi8('-');
  BlockBits m{0, 0, 0, false};
  __m128i unfit = _mm_setzero_si128();
  auto chunk = [&](const char* q, int at) {
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + 1));
    const __m128i prev = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q - 1));
    const __m128i isLt = _mm_cmpeq_epi8(b, lt), isGt = _mm_cmpeq_epi8(b, gt);
    unfit = _mm_or_si128(unfit, _mm_or_si128(_mm_cmpeq_epi8(b, sq),
                                             _mm_or_si128(_mm_and_si128(isLt, _mm_cmpeq_epi8(next, bang)),
                                                          _mm_and_si128(isGt, _mm_cmpeq_epi8(prev, dash)))));
    m.open |= std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(isLt))} << at;
    m.close |= std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(isGt))} << at;
    m.dquote |= std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(b, dq)))} << at;
  };
  chunk(p, 0);
  chunk(p + 16, 16);
  chunk(p + 32, 32);
  chunk(p + 48, 48);
  m.unfit = _mm_movemask_epi8(unfit) != 0;
  return m;
}

template <bool kAhead = true>
void SweepRange(std::string_view t, std::size_t from, std::size_t to, VectorSweep& sweep);

// Feeds the sweep each whole block of sixty-four in [from, to): at once
// where the sweep can take it so (kAhead), else cleared and its four bytes
// fed one at a time. Gives where the blocks end.
template <bool kAhead>
std::size_t SweepBlocks(std::string_view t, std::size_t from, std::size_t to, VectorSweep& sweep) {
  const char* p = t.data();
  const std::size_t n = t.size();
  VectorSweep w = sweep;  // a copy no pointer reaches, kept in registers
  std::size_t i = from;
  // The blocks at the text's ends go one byte at a time.
  const std::size_t aheadEnd = std::min(to, n - 1);
  for (; i + 64 <= to; i += 64) {
    if (kAhead && i > 0) {
      i = w.Blocks(i, aheadEnd, [p](std::size_t b) { return BitsOf(p + b); });
      // Then one byte at a time until it closes.
      if (w.AheadTooFar(i)) SweepRange<false>(t, w.Rewind(), i, w);
      if (i + 64 > to) break;
    }
    w.Clear(i, i + 64);
    for (std::uint64_t bits = EventBits64(p + i); bits; bits &= bits - 1)
      w.At(i + static_cast<std::size_t>(std::countr_zero(bits)));
    w.AfterBytes();
  }
  sweep = w;
  return i;
}
#endif

// The bytes [from, to) of t fed to the sweep, each style written or
// cleared before the sweep reads it back; the look-ahead and look-back at
// "<" and ">" still see the whole text.
template <bool kAhead>
void SweepRange(std::string_view t, std::size_t from, std::size_t to, VectorSweep& sweep) {
#if defined(__SSE2__)
  from = SweepBlocks<kAhead>(t, from, to, sweep);
#endif
  sweep.Clear(from, to);
  SweepBytes(t, from, to, sweep);
}

// Ends the sweep of t; styles written ahead for a tag or value that never
// closed are swept again without writing ahead.
void Finish(std::string_view t, VectorSweep& sweep) {
  if (sweep.WroteAhead()) SweepRange<false>(t, sweep.Rewind(), t.size(), sweep);
  sweep.Finish();
}

std::uint8_t* Cleared(std::string_view t, std::vector<StyleId>& styles) {
  styles.assign(t.size(), StyleId::Text);
  return reinterpret_cast<std::uint8_t*>(styles.data());
}

}  // namespace

void ComputeRecolorStylesScalar(std::string_view t, std::vector<StyleId>& styles) {
  Sweep<false> sweep(t, Cleared(t, styles), nullptr);
  SweepBytes(t, 0, t.size(), sweep);
  sweep.Finish();
}

void ComputeRecolorStyles(std::string_view t, std::vector<StyleId>& styles) {
  VectorSweep::Range pending[VectorSweep::kMaxPending];
  // No clearing first: the sweep writes or clears every byte.
  styles.resize(t.size());
  VectorSweep sweep(t, reinterpret_cast<std::uint8_t*>(styles.data()), pending);
  SweepRange(t, 0, t.size(), sweep);
  Finish(t, sweep);
}

std::vector<StyleId> ComputeRecolorStyles(std::string_view t) {
  std::vector<StyleId> styles;
  ComputeRecolorStyles(t, styles);
  return styles;
}

void ComputeRecolorStylesInWindows(std::string_view t, std::size_t window,
                                   const std::function<void(std::size_t, std::span<const StyleId>)>& take) {
  window = std::max<std::size_t>(window, 1);
  // The styles of [base, base + kept.size()): the bytes not yet settled, and
  // past the window's end the bytes the sweep may write beyond the last byte
  // it looks at. One buffer serves every call on the thread; one grown for a
  // tag or comment left open over a big text is let go.
  constexpr std::size_t kKeptBytes = std::size_t{16} << 20;
  thread_local std::vector<std::uint8_t> kept;
  kept.clear();
  std::size_t base = 0;
  VectorSweep::Range pending[VectorSweep::kMaxPending];
  VectorSweep sweep(t, nullptr, pending);
  auto hand = [&](std::size_t upTo) {
    const std::size_t n = upTo - base;
    if (n == 0) return;
    take(base, std::span(reinterpret_cast<const StyleId*>(kept.data()), n));
    kept.erase(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(n));
    base = upTo;
  };
  for (std::size_t from = 0; from < t.size(); from += window) {
    const std::size_t to = from + std::min(window, t.size() - from);
    kept.resize(std::min(t.size(), to + VectorSweep::kWritesPast) - base, static_cast<std::uint8_t>(StyleId::Text));
    sweep.Rebase(kept.data(), base);
    SweepRange(t, from, to, sweep);
    sweep.Settle(to);
    hand(sweep.Settled());
  }
  kept.resize(t.size() - base);
  sweep.Rebase(kept.data(), base);
  Finish(t, sweep);
  hand(t.size());
  if (kept.capacity() > kKeptBytes) std::vector<std::uint8_t>().swap(kept);
}

void ApplyRecolorStyles(CEditSurface& s) {
  // Handed over as they settle: no style array as long as the text.
  ComputeRecolorStylesInWindows(s.TextView(), kRecolorWindow,
                                [&](std::size_t start, std::span<const StyleId> styles) {
                                  s.ApplyStyles(static_cast<Position>(start), styles);
                                });
}

void RecolorStyles(CEditSurface& s) {
  const Selection sel = s.GetSel();
  s.HideSelection(true, true);
  ApplyRecolorStyles(s);
  s.HideSelection(false, true);
  // Selecting the saved range again gives the insertion style the passes'
  // last SetSel gives it.
  s.SetSel(sel.start, sel.end);
}

bool MakeScanCheckpoints(const CEditSurface& s, std::size_t upTo) {
  const auto length = static_cast<std::size_t>(s.GetTextLength());
  upTo = std::min(upTo, length);
  // The cache takes the text before a point as the questions at that point
  // do, read where it lies: a gap at or past upTo is not moved.
  TagScanCache::For(s).Fill(s.TextBefore(static_cast<Position>(upTo)));
  return upTo == length;
}

void RecolorAll(CEditSurface& s) {
  RecolorStyles(s);
  // The whole text was just read: the keystroke checks' checkpoints are
  // made along with it, so the first key after a jump scans little.
  MakeScanCheckpoints(s, static_cast<std::size_t>(s.GetTextLength()));
}

}  // namespace lumbrel
