#include "assist/recolor.h"

#include <algorithm>
#include <cstdint>

#include "assist/recolor_sweep.h"

namespace lumbrel {

namespace {

using recolor::Sweep;
using recolor::SweepBytes;
using VectorSweep = Sweep<true>;

#if defined(__SSE2__)
// Bit k set where p[k] is one of the four bytes.
LUMBREL_INLINE std::uint32_t EventBits16(const char* p) {
  const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i lt = _mm_cmpeq_epi8(b, _mm_set1_epi8('<')), gt = _mm_cmpeq_epi8(b, _mm_set1_epi8('>'));
  const __m128i dq = _mm_cmpeq_epi8(b, _mm_set1_epi8('"')), sq = _mm_cmpeq_epi8(b, _mm_set1_epi8('\''));
  return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(lt, gt), _mm_or_si128(dq, sq))));
}

LUMBREL_INLINE std::uint64_t EventBits64(const char* p) {
  return std::uint64_t{EventBits16(p)} | std::uint64_t{EventBits16(p + 16)} << 16 |
         std::uint64_t{EventBits16(p + 32)} << 32 | std::uint64_t{EventBits16(p + 48)} << 48;
}

// Feeds the sweep the four bytes of each whole block of sixty-four in
// [from, to); gives where the blocks end.
std::size_t SweepBlocks(const char* p, std::size_t from, std::size_t to, VectorSweep& sweep) {
  VectorSweep w = sweep;  // a copy no pointer reaches, kept in registers
  std::size_t i = from;
  for (; i + 64 <= to; i += 64)
    for (std::uint64_t bits = EventBits64(p + i); bits; bits &= bits - 1)
      w.At(i + static_cast<std::size_t>(__builtin_ctzll(bits)));
  sweep = w;
  return i;
}
#endif

// The bytes [from, to) of t fed to the sweep; the look-ahead and look-back
// at "<" and ">" still see the whole text.
void SweepRange(std::string_view t, std::size_t from, std::size_t to, VectorSweep& sweep) {
#if defined(__SSE2__)
  from = SweepBlocks(t.data(), from, to, sweep);
#endif
  SweepBytes(t, from, to, sweep);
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
  VectorSweep sweep(t, Cleared(t, styles), pending);
  SweepRange(t, 0, t.size(), sweep);
  sweep.Finish();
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
  sweep.Finish();
  hand(t.size());
  if (kept.capacity() > kKeptBytes) std::vector<std::uint8_t>().swap(kept);
}

void RecolorAll(CEditSurface& s) {
  const Selection sel = s.GetSel();
  s.HideSelection(true, true);
  // Handed over as they settle: no style array as long as the text.
  ComputeRecolorStylesInWindows(s.TextView(), kRecolorWindow,
                                [&](std::size_t start, std::span<const StyleId> styles) {
                                  s.ApplyStyles(static_cast<Position>(start), styles);
                                });
  s.HideSelection(false, true);
  // Selecting the saved range again gives the insertion style the passes'
  // last SetSel gives it.
  s.SetSel(sel.start, sel.end);
}

}  // namespace lumbrel
