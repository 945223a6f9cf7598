#include "assist/recolor.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The sweep's step runs once per "<", ">" or quote: kept in the loops.
#if defined(__GNUC__)
#define LUMBREL_INLINE inline __attribute__((always_inline))
#else
#define LUMBREL_INLINE inline
#endif

namespace lumbrel {

namespace {

// Later passes overwrite earlier ones, and both value passes give the value
// style: a byte ends in the highest-ranked style of the ranges covering it.
// Ranks are filled with max, in any order, and mapped to ids at the end.
enum Rank : std::uint8_t { kRankText = 0, kRankTag = 1, kRankComment = 2, kRankValue = 3 };
static_assert(static_cast<int>(StyleId::Comment) == (kRankComment ^ (kRankComment >> 1)));
static_assert(static_cast<int>(StyleId::Value) == (kRankValue ^ (kRankValue >> 1)));
static_assert(static_cast<int>(StyleId::Tag) == (kRankTag ^ (kRankTag >> 1)));

// Ranks to style ids: 0, 1, 2, 3 become 0, 1, 3, 2.
void RanksToIds(std::uint8_t* p, std::size_t from, std::size_t n) {
  std::size_t i = from;
#if defined(__SSE2__)
  const __m128i one = _mm_set1_epi8(1);
  for (; i + 16 <= n; i += 16) {
    auto* q = reinterpret_cast<__m128i*>(p + i);
    const __m128i v = _mm_loadu_si128(q);
    // A rank's bit 1, moved to bit 0 (the shift runs across bytes; the mask
    // keeps only each byte's own bit).
    _mm_storeu_si128(q, _mm_xor_si128(v, _mm_and_si128(_mm_srli_epi16(v, 1), one)));
  }
#endif
  for (; i < n; ++i) p[i] = static_cast<std::uint8_t>(p[i] ^ (p[i] >> 1));
}

// The four passes as one state machine fed the positions of "<", ">" and the
// quotes in order. The tag-context scan (the count of "<" minus ">", and the
// comment flag) runs along: at a quote it is the context the value passes ask
// for, since a quote can be no part of a "<!--" whose look-ahead it would cut.
class Sweep {
 public:
  Sweep(std::string_view t, std::uint8_t* ranks) : m_t(t.data()), m_n(t.size()), m_ranks(ranks) {}

  // The ranks now kept from byte `base` on, at `ranks`: a window that has let
  // go of bytes already settled.
  void Rebase(std::uint8_t* ranks, std::size_t base) {
    m_ranks = ranks;
    m_base = base;
  }
  std::size_t Settled() const { return m_settled; }

  // Every range still to be filled starts at an open "<", "<!--" or quote
  // or at a byte not yet seen: the ranks before them are final, and become
  // ids while they are still in the cache.
  void Settle(std::size_t i) {
    const std::size_t upTo = std::min({i, m_tag, m_comment, m_value[0], m_value[1]});
    if (upTo > m_settled) RanksToIds(m_ranks, m_settled - m_base, upTo - m_base);
    m_settled = std::max(m_settled, upTo);
  }
  void Finish() {
    RanksToIds(m_ranks, m_settled - m_base, m_n - m_base);
    m_settled = m_n;
  }

  LUMBREL_INLINE void At(std::size_t i) {
    switch (m_t[i]) {
      case '<': Open(i); break;
      case '>': Close(i); break;
      case '\'': Quote(i, 0, 2); break;
      case '"': Quote(i, 1, 1); break;
      default: break;
    }
  }

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  // Every range ends at or before the byte being looked at, and every byte
  // after that is still text: a last partial block may be written whole, with
  // zeros (or a max with zero) beyond `to`.
  template <bool kRaise>
  void Fill(std::size_t from, std::size_t to, std::uint8_t rank) {
    std::size_t i = from;
#if defined(__SSE2__)
    const __m128i r = _mm_set1_epi8(static_cast<char>(rank));
    const __m128i iota = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    for (; i < to && i + 16 <= m_n; i += 16) {
      auto* p = reinterpret_cast<__m128i*>(m_ranks + (i - m_base));
      __m128i put = r;
      if (to - i < 16) put = _mm_and_si128(r, _mm_cmplt_epi8(iota, _mm_set1_epi8(static_cast<char>(to - i))));
      if (kRaise) put = _mm_max_epu8(_mm_loadu_si128(p), put);
      _mm_storeu_si128(p, put);
    }
#endif
    for (; i < to; ++i) {
      std::uint8_t& r = m_ranks[i - m_base];
      r = kRaise ? std::max(r, rank) : rank;
    }
  }
  // Sets the ranks of [from, to) to at least `rank`.
  void Raise(std::size_t from, std::size_t to, std::uint8_t rank) { Fill<true>(from, to, rank); }
  // Sets them to `rank`, where none is higher.
  void Put(std::size_t from, std::size_t to, std::uint8_t rank) { Fill<false>(from, to, rank); }

  void Open(std::size_t i) {
    const bool opensComment = i + 3 < m_n && m_t[i + 1] == '!' && m_t[i + 2] == '-' && m_t[i + 3] == '-';
    if (opensComment) m_inComment = true;
    else ++m_depth;
    if (m_tag == kNone) m_tag = i;
    if (m_comment == kNone && opensComment) m_comment = i;
  }

  void Close(std::size_t i) {
    const bool closesComment = i >= 2 && m_t[i - 2] == '-' && m_t[i - 1] == '-';
    if (closesComment) m_inComment = false;
    else --m_depth;
    // From each "<" to the first ">" after it.
    if (m_tag != kNone) {
      // Still all text unless a comment or value was filled inside.
      if (m_raisedTo <= m_tag) Put(m_tag, i + 1, kRankTag);
      else Raise(m_tag, i + 1, kRankTag);
      m_tag = kNone;
    }
    // From "<!--" to the first "-->" at or after its "<": the bytes between
    // a + 4 and that "-->", reversed when the markers share hyphens.
    if (m_comment != kNone && closesComment && i - 2 >= m_comment) {
      const std::size_t a4 = m_comment + 4, b = i - 2;
      Raise(std::min(a4, b), std::max(a4, b), kRankComment);
      m_raisedTo = std::max(m_raisedTo, std::max(a4, b));
      m_comment = kNone;
    }
  }

  // A value opens at a quote inside a tag and closes at the next of its
  // kind; the search goes on `resume` bytes after the closing one.
  void Quote(std::size_t i, int kind, std::size_t resume) {
    if (m_value[kind] != kNone) {
      Put(m_value[kind], i + 1, kRankValue);
      m_raisedTo = i + 1;
      m_value[kind] = kNone;
      m_resume[kind] = i + resume;
    } else if (i >= m_resume[kind] && !m_inComment && m_depth > 0) {
      m_value[kind] = i;
    }
  }

  const char* m_t;
  std::size_t m_n;
  std::uint8_t* m_ranks;
  std::size_t m_base = 0;  // the byte whose rank is at m_ranks[0]
  std::int64_t m_depth = 0;
  bool m_inComment = false;
  std::size_t m_tag = kNone, m_comment = kNone;
  std::size_t m_value[2] = {kNone, kNone};
  std::size_t m_resume[2] = {0, 0};
  std::size_t m_settled = 0;
  std::size_t m_raisedTo = 0;  // the end of the last comment or value filled
};

constexpr std::size_t kSettleEvery = 65536;

bool IsEventByte(char c) { return c == '<' || c == '>' || c == '"' || c == '\''; }

void SweepScalar(std::string_view t, std::size_t from, std::size_t to, Sweep& sweep) {
  for (std::size_t i = from; i < to; ++i) {
    if (i % kSettleEvery == 0) sweep.Settle(i);
    if (IsEventByte(t[i])) sweep.At(i);
  }
}

// The bytes [from, to) of t fed to the sweep; the look-ahead and look-back
// at "<" and ">" still see the whole text.
void SweepRange(std::string_view t, std::size_t from, std::size_t to, Sweep& sweep) {
  std::size_t i = from;
#if defined(__SSE2__)
  // Sixteen bytes at a time; most blocks hold none of the four bytes, or one.
  const char* p = t.data();
  const __m128i lt = _mm_set1_epi8('<'), gt = _mm_set1_epi8('>');
  const __m128i dq = _mm_set1_epi8('"'), sq = _mm_set1_epi8('\'');
  for (; i + 16 <= to; i += 16) {
    if (i % kSettleEvery == 0) sweep.Settle(i);
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(b, lt), _mm_cmpeq_epi8(b, gt)),
                                     _mm_or_si128(_mm_cmpeq_epi8(b, dq), _mm_cmpeq_epi8(b, sq)));
    for (unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hit)); mask; mask &= mask - 1)
      sweep.At(i + static_cast<std::size_t>(__builtin_ctz(mask)));
  }
#endif
  SweepScalar(t, i, to, sweep);
}

std::uint8_t* Ranks(std::string_view t, std::vector<StyleId>& styles) {
  styles.assign(t.size(), StyleId::Text);
  return reinterpret_cast<std::uint8_t*>(styles.data());
}

}  // namespace

void ComputeRecolorStylesScalar(std::string_view t, std::vector<StyleId>& styles) {
  Sweep sweep(t, Ranks(t, styles));
  SweepScalar(t, 0, t.size(), sweep);
  sweep.Finish();
}

void ComputeRecolorStyles(std::string_view t, std::vector<StyleId>& styles) {
  Sweep sweep(t, Ranks(t, styles));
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
  // The ranks of [base, base + kept.size()): the bytes not yet settled, and
  // past the window's end the sixteen a fill's last block may write.
  std::vector<std::uint8_t> kept;
  std::size_t base = 0;
  Sweep sweep(t, nullptr);
  auto hand = [&](std::size_t upTo) {
    const std::size_t n = upTo - base;
    if (n == 0) return;
    take(base, std::span(reinterpret_cast<const StyleId*>(kept.data()), n));
    kept.erase(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(n));
    base = upTo;
  };
  for (std::size_t from = 0; from < t.size(); from += window) {
    const std::size_t to = from + std::min(window, t.size() - from);
    kept.resize(std::min(t.size(), to + 16) - base, static_cast<std::uint8_t>(kRankText));
    sweep.Rebase(kept.data(), base);
    SweepRange(t, from, to, sweep);
    sweep.Settle(to);
    hand(sweep.Settled());
  }
  kept.resize(t.size() - base);
  sweep.Rebase(kept.data(), base);
  sweep.Finish();
  hand(t.size());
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
