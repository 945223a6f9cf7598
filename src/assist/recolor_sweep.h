// SPDX-License-Identifier: GPL-3.0-or-later
// The full recolour's sweep: one forward pass over "<", ">" and the two
// quotes that gives every byte its style, fed by a byte loop or by a vector
// scan of the text.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "assist/recolor_block.h"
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
// read back. Blocks of 64 bytes may instead be written whole, ahead of the
// ranges they hold closing (Blocks).
template <bool kRuns>
class Sweep {
 public:
  struct Range {
    std::size_t from, to;
  };
  static constexpr int kMaxPending = 8;
  static constexpr std::size_t kAheadMost = std::size_t{1} << 16;

  // How far past the byte being looked at the sweep may write; what it
  // writes there is text.
  static constexpr std::size_t kWritesPast = kRuns ? RunWriter::kReach : 0;

  // `styles` holds the styles of all of t, each text (or cleared, Clear)
  // before the sweep reaches it.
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
  // or at a byte not yet seen, once the values held back are written, and
  // styles written ahead go back no further than their safe point: the
  // styles before the first of these are final.
  void Settle(std::size_t i) {
    WritePending();
    m_settled = std::max(m_settled, std::min({i, m_tag, m_comment, m_value[0], m_value[1], m_ahead ? m_safe.at : kNone}));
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

  // Blocks of 64 bytes from b on, each at once from its masks (`bitsOf(b)`),
  // while they are not unfit, no comment or single-quoted value is open,
  // and their "<" and ">" take turns: then the depth inside a tag is one
  // more than outside, and the double-quoted values follow from the quotes
  // alone. Stops before `end` or before the first other block; gives where.
  // A tag or value still open at the last block's end is written as if it
  // closes; Rewind undoes that if it never does, and after 64 KB of it the
  // blocks stop (AheadTooFar).
  template <class BitsOf>
  LUMBREL_INLINE std::size_t Blocks(std::size_t b, std::size_t end, BitsOf bitsOf) {
    if (m_value[0] != kNone || m_comment != kNone || m_inComment ||
        (m_ahead ? b - m_safe.at > kAheadMost : m_tag != kNone || m_value[1] != kNone))
      return b;
    // The state the blocks change, where the loop keeps it in registers.
    std::size_t tag = m_tag, value = m_value[1], written = m_written, aheadTo = m_aheadTo;
    std::int64_t depth = m_depth;
    bool ahead = m_ahead;
    Safe safe = m_safe;
    for (; b + 64 <= end; b += 64) {
      const bool tagOpen = tag != kNone, valueOpen = value != kNone;
      // What was written ahead so far has a point to go back to; a fresh
      // start needs everything closed to be one.
      if (ahead ? b - safe.at > kAheadMost : tagOpen || valueOpen) break;
      const BlockBits m = bitsOf(b);
      if (m.unfit) break;
      const std::uint64_t quoteParity = PrefixXor(m.dquote);

      // Tags: from the first "<" after a ">" to the next ">". A carry starts
      // at each "<" (or comes in, with a tag open) and runs over the bytes
      // that are not ">"; the bits it flips, and the "<", are the tags.
      const std::uint64_t notClose = ~m.close;
      const std::uint64_t sum1 = notClose + m.open;
      const std::uint64_t sum = sum1 + std::uint64_t{tagOpen};
      const bool tagOut = sum1 < notClose || sum < sum1;
      const std::uint64_t tags = (sum ^ notClose) | m.open;
      const std::uint64_t before = (tags & notClose) << 1 | std::uint64_t{tagOpen};  // in a tag before each byte
      if ((m.open & before) | (m.close & ~before)) break;  // not taking turns

      // A quote opens a value where the depth is above zero.
      const std::int64_t outside = depth - std::int64_t{tagOpen};
      const std::uint64_t deep = outside == 0 ? tags : outside > 0 ? ~std::uint64_t{0} : 0;
      const std::uint64_t opening = m.dquote & deep;
      // Mostly every quote can open: their parity is then known before the
      // tags are.
      const std::uint64_t parity = opening == m.dquote ? quoteParity : PrefixXor(opening);
      const std::uint64_t inValue = parity ^ (valueOpen ? ~std::uint64_t{0} : 0);
      // A quote that cannot open a value while one is open closes it: the
      // quotes then no longer alternate.
      if (m.dquote & ~deep & inValue) break;

      if (!ahead) {
        // The point to go back to holds no values held back.
        if (m_pending > 0) {
          WritePending();
          written = std::max(written, m_written);
        }
        safe = Safe{b, depth, written, {m_resume[0], m_resume[1]}};
        ahead = true;
      } else if (aheadTo != b) {
        // Bytes since the last such block went one at a time, holding the
        // open tag and value back: written now.
        if (tagOpen) {
          const std::size_t from = std::max(tag, aheadTo);
          RaiseToTag(Out(from), b - from);
        }
        if (valueOpen) {
          const std::size_t from = std::max(value, aheadTo);
          PutRange(Out(from), b - from, kValue);
        }
      }
      PutBlock(Out(b), tags, inValue | opening);
      aheadTo = b + 64;
      const bool valueOut = inValue >> 63;
      if (!tagOut && !valueOut) {
        ahead = false;
      } else if (const std::uint64_t closed = ~(tags | inValue | opening)) {
        // Everything was closed before the last byte outside all tags and
        // values: the point to go back to moves there.
        safe = Safe{b + Highest(closed), outside, written, {m_resume[0], m_resume[1]}};
      }

      if (tagOut) {
        if (m.open) tag = b + Highest(m.open);
        written = std::max(written, b + 64);  // the tag's bytes hold values
      } else {
        tag = kNone;
      }
      depth = outside + std::int64_t{tagOut};
      if (!valueOut) value = kNone;
      else if (const std::uint64_t opened = opening & inValue) value = b + Highest(opened);
    }
    m_tag = tag;
    m_value[1] = value;
    m_written = written;
    m_aheadTo = aheadTo;
    m_depth = depth;
    m_ahead = ahead;
    m_safe = safe;
    return b;
  }
  // After a block fed one byte at a time: with everything closed, what was
  // written ahead has all come true.
  LUMBREL_INLINE void AfterBytes() {
    if (m_ahead && m_tag == kNone && m_comment == kNone && m_value[0] == kNone && m_value[1] == kNone)
      m_ahead = false;
  }
  // The bytes [from, to) become text, before they are swept.
  void Clear(std::size_t from, std::size_t to) { PutRange(Out(from), to - from, kText); }
  // Whether styles were written for a tag or value that is still open.
  bool WroteAhead() const { return m_ahead; }
  // Whether they go back further from b than the blocks go on writing
  // ahead: a tag or value open that long may never close, and sweeping the
  // bytes again costs more the further it goes back.
  bool AheadTooFar(std::size_t b) const { return m_ahead && b - m_safe.at > kAheadMost; }
  // Back to the state before the first of those styles; gives the byte to
  // sweep on from, one at a time, clearing what is swept.
  std::size_t Rewind() {
    m_depth = m_safe.depth;
    m_written = m_safe.written;
    m_resume[0] = m_safe.resume[0];
    m_resume[1] = m_safe.resume[1];
    m_tag = m_comment = m_value[0] = m_value[1] = kNone;
    m_inComment = false;
    m_pending = 0;
    m_ahead = false;
    return m_safe.at;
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
  static std::size_t Highest(std::uint64_t bits) { return static_cast<std::size_t>(std::bit_width(bits)) - 1; }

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
  // Blocks written ahead (Block): where the last one ended, and the safe
  // point: a byte before which everything was closed, and the state there.
  struct Safe {
    std::size_t at;
    std::int64_t depth;
    std::size_t written;
    std::size_t resume[2];
  };
  bool m_ahead = false;
  std::size_t m_aheadTo = 0;
  Safe m_safe{};
};

inline bool IsEventByte(char c) { return c == '<' || c == '>' || c == '"' || c == '\''; }

// Feeds the sweep the bytes [from, to) of t one at a time.
template <bool kRuns>
void SweepBytes(std::string_view t, std::size_t from, std::size_t to, Sweep<kRuns>& sweep) {
  for (std::size_t i = from; i < to; ++i)
    if (IsEventByte(t[i])) sweep.At(i);
}

}  // namespace lumbrel::recolor
