// SPDX-License-Identifier: GPL-3.0-or-later
#include "assist/tag_scanner.h"

#include <algorithm>

#include "assist/tag_scan_cache.h"

namespace lumbrel {

namespace {

// Positions outside [0, size] are clamped: a caret past the end sees the
// whole text, and no scan ever reads a byte the text does not have.
Position Clamp(std::string_view t, Position c) {
  return std::clamp<Position>(c, 0, static_cast<Position>(t.size()));
}

bool IsAsciiLetter(unsigned char ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'); }

// "<!--" starts at i and its last hyphen lies before `limit`.
bool OpensComment(std::string_view t, Position i, Position limit) {
  return i + 3 < limit && t[i + 1] == '!' && t[i + 2] == '-' && t[i + 3] == '-';
}

bool ClosesComment(std::string_view t, Position i) { return i >= 2 && t[i - 2] == '-' && t[i - 1] == '-'; }

// One step of the forward scan; `limit` bounds the "<!--" look-ahead.
// Whether the byte was a comment marker.
inline bool Step(ScanState& state, std::string_view t, Position i, Position limit) {
  const char ch = t[i];
  if (ch == '<') {
    if (OpensComment(t, i, limit)) {
      state.inComment = true;
      return true;
    }
    ++state.depth;
  } else if (ch == '>') {
    if (ClosesComment(t, i)) {
      state.inComment = false;
      return true;
    }
    --state.depth;
  }
  return false;
}

TagContext ContextOf(const ScanState& s) {
  if (s.inComment) return TC_COMMENT;
  if (s.depth > 0) return TC_TAG;
  if (s.depth < 0) return TC_OVERCLOSED;
  return TC_TEXT;
}

// The nearest position before c whose byte is one of `set`, or -1.
Position LastOf(std::string_view t, Position c, std::string_view set) {
  c = Clamp(t, c);
  if (c == 0) return -1;
  const auto i = t.find_last_of(set, c - 1);
  return i == std::string_view::npos ? -1 : static_cast<Position>(i);
}

bool IsQuoteBalanced(std::string_view t, Position c, char quote) {
  c = Clamp(t, c);
  const Position open = LastOf(t, c, "<");
  const auto n = std::count(t.begin() + (open + 1), t.begin() + c, quote);
  return n % 2 == 0;
}

// The "<" at i (-1: none) unless a "!", "/" or letter follows it.
Position StrayAt(std::string_view t, Position i) {
  if (i == -1) return -1;
  const std::size_t next = static_cast<std::size_t>(i) + 1;
  if (next < t.size()) {
    const unsigned char ch = static_cast<unsigned char>(t[next]);
    if (ch == '!' || ch == '/' || IsAsciiLetter(ch)) return -1;
  }
  return i;
}

// The bytes after the token start i up to c; the whole text without one.
std::string TokenAfter(std::string_view t, Position i, Position c) {
  if (i == -1) return std::string(t);
  c = Clamp(t, c);
  return std::string(t.substr(i + 1, c - i - 1));
}

// Byte at i, or a byte that is none of the marks for -1.
char ByteAt(std::string_view t, Position i) { return i == -1 ? '\0' : t[i]; }

}  // namespace

Position AdvanceScan(ScanState& state, std::string_view t, Position from, Position to) {
  const Position size = static_cast<Position>(t.size());
  from = std::max<Position>(from, 0);
  to = std::min(to, size);
  // Only the look-ahead of a "<" in the last three bytes of the text can run
  // out of bytes; the rest needs no bound check.
  const Position fast = std::min(to, std::max<Position>(size - 3, 0));
  const char* p = t.data();
  Position i = from, marker = -1;
  for (; i < fast; ++i) {
    const char ch = p[i];
    if (ch == '<') {
      if (p[i + 1] == '!' && p[i + 2] == '-' && p[i + 3] == '-')
        state.inComment = true, marker = i;
      else
        ++state.depth;
    } else if (ch == '>') {
      if (i >= 2 && p[i - 2] == '-' && p[i - 1] == '-')
        state.inComment = false, marker = i;
      else
        --state.depth;
    }
  }
  for (; i < to; ++i)
    if (Step(state, t, i, size)) marker = i;
  return marker;
}

TagContext FinishScan(ScanState state, std::string_view t, Position c) {
  c = Clamp(t, c);
  if (c == 0) return TC_TEXT;
  for (Position i = std::max<Position>(c - 3, 0); i < c; ++i) Step(state, t, i, c);
  return ContextOf(state);
}

TagContext ScanTagContext(std::string_view t, Position c) {
  c = Clamp(t, c);
  ScanState state;
  AdvanceScan(state, t, 0, c - 3);
  return FinishScan(state, t, c);
}

Position FindStrayOpenBracket(std::string_view t, Position c) { return StrayAt(t, LastOf(t, c, "<")); }

Position FindTokenStart(std::string_view t, Position c) { return LastOf(t, c, "< =/"); }

std::string GetCurrentToken(std::string_view t, Position c) { return TokenAfter(t, FindTokenStart(t, c), c); }

bool IsDoubleQuoteBalanced(std::string_view t, Position c) { return IsQuoteBalanced(t, c, '"'); }
bool IsSingleQuoteBalanced(std::string_view t, Position c) { return IsQuoteBalanced(t, c, '\''); }

bool HasSpaceSinceOpenBracket(std::string_view t, Position c) {
  const Position i = LastOf(t, c, "< ");
  return i != -1 && t[i] == ' ';
}

bool HasEqualsSinceSpace(std::string_view t, Position c) {
  const Position i = LastOf(t, c, " =");
  return i != -1 && t[i] == '=';
}

// The surface forms: the caret is the end of the selection. The text is read
// through views, so no call copies it; what needs the bytes back to the
// last "<" asks the surface's checkpoints instead of walking back.

namespace {
// The checks read only what lies before the caret.
std::string_view BeforeCaret(const CEditSurface& s) { return s.TextBefore(s.GetSel().end); }
Position CachedLastOf(const CEditSurface& s, unsigned marks) {
  return TagScanCache::For(s).LastOf(BeforeCaret(s), s.GetSel().end, marks);
}
bool CachedQuoteBalanced(const CEditSurface& s, char quote) {
  return TagScanCache::For(s).IsQuoteBalanced(BeforeCaret(s), s.GetSel().end, quote);
}
using M = TagScanCache::Mark;
}  // namespace

TagContext ScanTagContext(const CEditSurface& s) {
  return TagScanCache::For(s).ScanTagContext(BeforeCaret(s), s.GetSel().end);
}
Position FindStrayOpenBracket(const CEditSurface& s) {
  // The byte after the "<" may be the one at the caret.
  const Position i = CachedLastOf(s, M::kOpenBracket);
  return StrayAt(s.TextBefore(i + 2), i);
}
Position FindTokenStart(const CEditSurface& s) {
  return CachedLastOf(s, M::kOpenBracket | M::kSpace | M::kEquals | M::kSlash);
}
std::string GetCurrentToken(const CEditSurface& s) {
  return TokenAfter(s.TextView(), FindTokenStart(s), s.GetSel().end);
}
bool IsDoubleQuoteBalanced(const CEditSurface& s) { return CachedQuoteBalanced(s, '"'); }
bool IsSingleQuoteBalanced(const CEditSurface& s) { return CachedQuoteBalanced(s, '\''); }
bool HasSpaceSinceOpenBracket(const CEditSurface& s) {
  return ByteAt(BeforeCaret(s), CachedLastOf(s, M::kOpenBracket | M::kSpace)) == ' ';
}
bool HasEqualsSinceSpace(const CEditSurface& s) {
  return ByteAt(BeforeCaret(s), CachedLastOf(s, M::kSpace | M::kEquals)) == '=';
}

}  // namespace lumbrel
