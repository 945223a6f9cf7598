// The full recolour's sweep: one forward pass over "<", ">" and the two
// quotes that gives every byte its style, fed by a byte loop or by a vector
// scan of the text.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "editor/edit_surface.h"

// The sweep's step runs once per "<", ">" or quote: kept in the loops.
#if defined(__GNUC__)
#define LUMBREL_INLINE inline __attribute__((always_inline))
#else
#define LUMBREL_INLINE inline
#endif

namespace lumbrel::recolor {

// Later passes overwrite earlier ones, and both value passes give the value
// style: a byte ends in the highest-ranked style of the ranges covering it,
// tag below comment below value. Each write keeps what outranks it.
constexpr auto kText = static_cast<std::uint8_t>(StyleId::Text);
constexpr auto kTag = static_cast<std::uint8_t>(StyleId::Tag);
constexpr auto kValue = static_cast<std::uint8_t>(StyleId::Value);
constexpr auto kComment = static_cast<std::uint8_t>(StyleId::Comment);
static_assert(kText == 0 && kTag == 1, "a tag raises text by max");

// The n bytes at p become `id` whatever they were.
inline void PutRange(std::uint8_t* p, std::size_t n, std::uint8_t id) {
  if (n > 0) std::memset(p, id, n);
}

// Text in the n bytes at p becomes tag; comments and values stay.
inline void RaiseToTag(std::uint8_t* p, std::size_t n) {
  std::size_t k = 0;
#if defined(__SSE2__)
  const __m128i tag = _mm_set1_epi8(kTag);
  for (; k + 16 <= n; k += 16) {
    auto* q = reinterpret_cast<__m128i*>(p + k);
    _mm_storeu_si128(q, _mm_max_epu8(_mm_loadu_si128(q), tag));
  }
#endif
  for (; k < n; ++k) p[k] = std::max(p[k], kTag);
}

// Everything in the n bytes at p but values becomes comment.
inline void RaiseToComment(std::uint8_t* p, std::size_t n) {
  std::size_t k = 0;
#if defined(__SSE2__)
  const __m128i value = _mm_set1_epi8(kValue), comment = _mm_set1_epi8(kComment);
  for (; k + 16 <= n; k += 16) {
    auto* q = reinterpret_cast<__m128i*>(p + k);
    const __m128i keep = _mm_cmpeq_epi8(_mm_loadu_si128(q), value);
    _mm_storeu_si128(q, _mm_or_si128(_mm_and_si128(keep, value), _mm_andnot_si128(keep, comment)));
  }
#endif
  for (; k < n; ++k) p[k] = p[k] == kValue ? kValue : kComment;
}

// Writes runs one after another, each in whole sixteen-byte stores, at least
// two, that may run past its end, and an empty run too: the next run, or the
// closing text, overwrites what is past the end. `out` holds the styles of
// the bytes from `base` on.
class RunWriter {
 public:
  static constexpr std::size_t kReach = 32;  // the most a run writes past its end

  RunWriter(std::uint8_t* out, std::size_t base) : m_out(out), m_base(base) {}
  LUMBREL_INLINE void Run(std::size_t from, std::size_t to, std::uint8_t id) {
    std::uint8_t* p = m_out + (from - m_base);
#if defined(__SSE2__)
    // Most runs are shorter than 32 bytes: two stores and no loop.
    const __m128i v = _mm_set1_epi8(static_cast<char>(id));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 16), v);
    for (std::size_t k = 32; from + k < to; k += 16) _mm_storeu_si128(reinterpret_cast<__m128i*>(p + k), v);
#else
    if (to > from) PutRange(p, to - from, id);
#endif
  }
  // Text from `at`, where everything is still text: the end of the last run.
  LUMBREL_INLINE void Clear(std::size_t at) {
#if defined(__SSE2__)
    std::uint8_t* p = m_out + (at - m_base);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_setzero_si128());
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 16), _mm_setzero_si128());
#else
    (void)at;
#endif
  }

 private:
  std::uint8_t* m_out;
  std::size_t m_base;
};

// The four passes as one state machine fed the positions of "<", ">" and the
// quotes in order. The tag-context scan (the count of "<" minus ">", and the
// comment flag) runs along: at a quote it is the context the value passes ask
// for, since a quote can be no part of a "<!--" whose look-ahead it would cut.
//
// Every range ends at or before the byte being looked at, so every byte after
// it is still text. Each range is written as it closes, unless kRuns: then
// closed values wait until the tag around them closes, and the tag, its
// values and the tag between them are written as runs in order, with no byte
// read back.
template <bool kRuns>
class Sweep {
 public:
  struct Range {
    std::size_t from, to;
  };
  static constexpr int kMaxPending = 8;

  // How far past the byte being looked at the sweep may write; what it
  // writes there is text.
  static constexpr std::size_t kWritesPast = kRuns ? RunWriter::kReach : 0;

  // `styles` holds the styles of all of t, all text to begin with.
  // `pending` holds kMaxPending ranges (none without kRuns); it lives
  // outside the sweep so that a copy of the sweep in a loop can stay in
  // registers.
  Sweep(std::string_view t, std::uint8_t* styles, Range* pending)
      : m_t(t.data()), m_n(t.size()), m_s(styles), m_pendingRanges(pending) {}

  // The styles now kept from byte `base` on, at `styles`: a window that has
  // let go of bytes already settled.
  void Rebase(std::uint8_t* styles, std::size_t base) {
    m_s = styles;
    m_base = base;
  }
  // Every range still to be written starts at an open "<", "<!--" or quote,
  // or at a byte not yet seen, once the values held back are written: the
  // styles before the first of them are final.
  void Settle(std::size_t i) {
    WritePending();
    m_settled = std::max(m_settled, std::min({i, m_tag, m_comment, m_value[0], m_value[1]}));
  }
  std::size_t Settled() const { return m_settled; }

  LUMBREL_INLINE void At(std::size_t i) {
    switch (m_t[i]) {
      case '<': Open(i); break;
      case '>': Close(i); break;
      case '\'': SingleQuote(i); break;
      case '"': DoubleQuote(i); break;
      default: break;
    }
  }
  LUMBREL_INLINE void SingleQuote(std::size_t i) { Quote(i, 0, 2); }
  LUMBREL_INLINE void DoubleQuote(std::size_t i) { Quote(i, 1, 1); }

  void Finish() { WritePending(); }
  std::size_t Size() const { return m_n; }

  LUMBREL_INLINE void Open(std::size_t i) {
    const bool opensComment = i + 3 < m_n && m_t[i + 1] == '!' && m_t[i + 2] == '-' && m_t[i + 3] == '-';
    if (opensComment) m_inComment = true;
    else ++m_depth;
    if (m_tag == kNone) m_tag = i;
    if (m_comment == kNone && opensComment) m_comment = i;
  }

  LUMBREL_INLINE void Close(std::size_t i) {
    const bool closesComment = i >= 2 && m_t[i - 2] == '-' && m_t[i - 1] == '-';
    if (closesComment) m_inComment = false;
    else --m_depth;
    // From each "<" to the first ">" after it.
    if (m_tag != kNone) {
      CloseTag(m_tag, i);
      m_tag = kNone;
    }
    // From "<!--" to the first "-->" at or after its "<": the bytes between
    // a + 4 and that "-->", reversed when the markers share hyphens.
    if (m_comment != kNone && closesComment && i - 2 >= m_comment) [[unlikely]] {
      const std::size_t a4 = m_comment + 4, b = i - 2;
      RaiseToComment(Out(std::min(a4, b)), std::max(a4, b) - std::min(a4, b));
      m_written = std::max(m_written, std::max(a4, b));
      m_comment = kNone;
    }
  }

  // A value opens at a quote inside a tag and closes at the next of its
  // kind; the search goes on `resume` bytes after the closing one.
  LUMBREL_INLINE void Quote(std::size_t i, int kind, std::size_t resume) {
    if (m_value[kind] != kNone) {
      if constexpr (kRuns) {
        if (m_pending == kMaxPending) [[unlikely]] WritePending();
        m_pendingRanges[m_pending++] = Range{m_value[kind], i + 1};
      } else {
        PutRange(Out(m_value[kind]), i + 1 - m_value[kind], kValue);
        m_written = i + 1;
      }
      m_value[kind] = kNone;
      m_resume[kind] = i + resume;
    } else if (i >= m_resume[kind] && !m_inComment && m_depth > 0) {
      m_value[kind] = i;
    }
  }


 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  // The tag from `from` to the ">" at `i`, and the values waiting.
  LUMBREL_INLINE void CloseTag(std::size_t from, std::size_t i) {
    // In no other range yet, and room for the runs' reach: the tag and its
    // values as runs from the "<". Values close before the ">" of their tag.
    if (kRuns && m_written <= from && i + 1 + RunWriter::kReach <= m_n) [[likely]] {
      RunWriter w(m_s, m_base);
      std::size_t at = from;
      bool inOrder = true;
      for (int k = 0; k < m_pending && inOrder; ++k) {
        const Range v = m_pendingRanges[k];
        inOrder = v.from >= at;
        if (inOrder) {
          w.Run(at, v.from, kTag);
          w.Run(v.from, v.to, kValue);
          at = v.to;
        }
      }
      if (inOrder) [[likely]] {
        w.Run(at, i + 1, kTag);
        if (m_pending > 0) m_written = at;
        m_pending = 0;
      } else {
        // Values overlapping one another or the "<": written whole.
        PutRange(Out(from), i + 1 - from, kTag);
        WritePending();
      }
      w.Clear(i + 1);
      return;
    }
    if (m_written <= from) PutRange(Out(from), i + 1 - from, kTag);
    else RaiseToTag(Out(from), i + 1 - from);
    WritePending();
  }

  LUMBREL_INLINE void WritePending() {
    if (m_pending == 0) return;
    m_written = PutValues(m_s, m_base, m_pendingRanges, m_pending, m_written);
    m_pending = 0;
  }
  // Writes the values into the styles of the bytes from `base` on, at
  // `out`, and gives the end of the last range written.
  static std::size_t PutValues(std::uint8_t* out, std::size_t base, const Range* values, int count,
                               std::size_t written) {
    for (int k = 0; k < count; ++k) {
      PutRange(out + (values[k].from - base), values[k].to - values[k].from, kValue);
      written = std::max(written, values[k].to);
    }
    return written;
  }
  // Where the style of byte i is kept.
  LUMBREL_INLINE std::uint8_t* Out(std::size_t i) const { return m_s + (i - m_base); }

  const char* m_t;
  std::size_t m_n;
  std::uint8_t* m_s;
  std::size_t m_base = 0;  // the byte whose style is at m_s[0]
  std::size_t m_settled = 0;
  std::int64_t m_depth = 0;
  bool m_inComment = false;
  std::size_t m_tag = kNone, m_comment = kNone;
  std::size_t m_value[2] = {kNone, kNone};
  std::size_t m_resume[2] = {0, 0};
  std::size_t m_written = 0;  // the end of the last comment or value written
  Range* m_pendingRanges;
  int m_pending = 0;
};

inline bool IsEventByte(char c) { return c == '<' || c == '>' || c == '"' || c == '\''; }

// Feeds the sweep the bytes [from, to) of t one at a time.
template <bool kRuns>
void SweepBytes(std::string_view t, std::size_t from, std::size_t to, Sweep<kRuns>& sweep) {
  for (std::size_t i = from; i < to; ++i)
    if (IsEventByte(t[i])) sweep.At(i);
}

}  // namespace lumbrel::recolor
