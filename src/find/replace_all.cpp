// SPDX-License-Identifier: GPL-3.0-or-later
// Replace All: every match replaced as if each were selected in turn and
// replaced, the search resuming after the inserted text, but the matches are
// found in one pass over the text as it is and replaced in one call.
#include <cstdint>
#include <span>
#include <vector>

#include "editor/char_steps.h"
#include "find/find_replace.h"

namespace lumbrel {

namespace {

using Match = CEditSurface::Match;

// The byte before the search's resume point in the text as the replacements
// so far have made it: the text's own byte there, the start of the text, or
// a byte of the replacement.
struct Before {
  enum Kind { Own, Start, Byte } kind = Own;
  unsigned char byte = 0;
};

class MatchFinder {
 public:
  MatchFinder(const CEditSurface& s, std::string_view what, unsigned flags)
      : m_s(s), m_t(s.TextView()), m_what(what), m_matchCase(flags & FR_MATCHCASE),
        m_wholeWord(flags & FR_WHOLEWORD) {}

  // The next match from `from`, where the byte before `from` is `before`.
  std::optional<Match> Next(Position from, Before before) const {
    if (!m_wholeWord || before.kind == Before::Own) return Find(from, m_wholeWord);
    // Only a match right at `from` sees a different byte before it.
    const auto m = Find(from, false);
    if (!m || m->start != from) return Find(from, true);
    const Position len = static_cast<Position>(m_t.size());
    const bool startOk = IsWordEdge(before.kind == Before::Start ? -1 : before.byte, Byte(from));
    const bool endOk = IsWordEdge(Byte(m->end - 1), m->end == len ? -1 : Byte(m->end));
    return startOk && endOk ? m : Find(from + 1, true);
  }

  // The byte before `at` once the match m before it is replaced with `with`,
  // where `before` was the byte before the search that found m.
  Before After(const Match& m, Position from, Before before, std::string_view with) const {
    if (!with.empty()) return {Before::Byte, static_cast<unsigned char>(with.back())};
    if (m.start > from) return {Before::Byte, Byte(m.start - 1)};
    return m.start == 0 ? Before{Before::Start} : before;
  }

 private:
  std::optional<Match> Find(Position from, bool wholeWord) const {
    return m_s.FindText(m_what, from, m_matchCase, wholeWord);
  }
  unsigned char Byte(Position p) const { return static_cast<unsigned char>(m_t[p]); }

  const CEditSurface& m_s;
  std::string_view m_t;
  std::string_view m_what;
  bool m_matchCase, m_wholeWord;
};

// Whole characters, not starting with the LF or ending with the CR of a
// pair: a match of it starts and ends where a caret may rest, and so does the
// caret after it as a replacement.
bool OnCharacters(std::string_view s) {
  if (!s.empty() && (s.front() == '\n' || s.back() == '\r')) return false;
  for (std::size_t i = 0; i < s.size();) {
    const int n = CharacterLengthAt(s, i);
    if (n == 0) return false;
    i += static_cast<std::size_t>(n);
  }
  return true;
}

// Bytes that would join what stands before an emptied match into a CR LF
// pair or a character.
bool Joins(unsigned char after) { return after == '\n' || (after & 0xC0) == 0x80; }

}  // namespace

void ReplaceAllMatchByMatch(CEditSurface& s, std::string_view what, std::string_view with, unsigned flags) {
  if (what.empty()) return;
  const bool matchCase = flags & FR_MATCHCASE, wholeWord = flags & FR_WHOLEWORD;
  auto m = s.FindText(what, 0, matchCase, wholeWord);
  if (!m) {
    s.ShowMessage(std::string(kNoMatchMessage));
    return;
  }
  // Each match is replaced as exactly its bytes (selecting it would take a
  // CR LF pair or a character it holds only part of whole), and each search
  // resumes right after the inserted replacement, so a replacement that
  // contains the find text is not searched again. A replacement the text
  // limit refuses stays selected, and the search goes on after it.
  while (m) {
    const std::int64_t growth = static_cast<std::int64_t>(with.size()) - (m->end - m->start);
    Position from = m->end;
    if (s.GetTextLength() + growth > s.GetTextLimit()) {
      s.SetSel(m->start, m->end);
    } else {
      s.ReplaceRanges(std::span<const Match>(&*m, 1), with);
      from = m->start + static_cast<Position>(with.size());
    }
    m = s.FindText(what, from, matchCase, wholeWord);
  }
}

void ReplaceAll(CEditSurface& s, std::string_view what, std::string_view with, unsigned flags) {
  if (what.empty()) return;
  if (!OnCharacters(what) || !OnCharacters(with)) {
    ReplaceAllMatchByMatch(s, what, with, flags);
    return;
  }
  const MatchFinder finder(s, what, flags);
  auto m = finder.Next(0, {});
  if (!m) {
    s.ShowMessage(std::string(kNoMatchMessage));
    return;
  }
  const std::string_view t = s.TextView();
  // A replacement that would take the text past its limit is refused; the
  // refused match stays selected and the search goes on after it.
  const Position before0 = s.GetTextLength();
  std::int64_t size = before0;
  const std::int64_t limit = s.GetTextLimit();
  std::vector<Match> replaced;
  Match last{};
  bool lastRefused = false;
  Position from = 0;
  Before before;
  while (m) {
    last = *m;
    const std::int64_t growth = static_cast<std::int64_t>(with.size()) - (m->end - m->start);
    lastRefused = size + growth > limit;
    if (lastRefused) {
      before = {};
    } else {
      if (with.empty() && m->end < static_cast<Position>(t.size()) && Joins(static_cast<unsigned char>(t[m->end]))) {
        ReplaceAllMatchByMatch(s, what, with, flags);
        return;
      }
      replaced.push_back(*m);
      size += growth;
      before = finder.After(*m, from, before, with);
    }
    from = m->end;
    m = finder.Next(from, before);
  }
  s.ReplaceRanges(replaced, with);
  if (lastRefused) {
    const Position shift = s.GetTextLength() - before0;
    s.SetSel(last.start + shift, last.end + shift);
  }
}

}  // namespace lumbrel
