// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/recolor_reference.h"

#include <string>

namespace lumbrel::test {

// Finds the tag context by counting brackets from the start of the text, and recolours a surface
// in five passes that ask for it. The passes go text, tags, comments, single-quoted values,
// double-quoted values; each paints over the ones before, so their order decides the final style.
// All positions come from one copy of the text taken at the start, which holds because the passes
// change styles and not bytes.
TagContext ScanTagContextLiteral(std::string_view t, Position c) {
  if (c > static_cast<Position>(t.size())) c = static_cast<Position>(t.size());
  if (c <= 0) return TC_TEXT;
  long long n = 0;
  bool comment = false;
  for (Position i = 0; i < c; ++i) {
    if (t[i] == '<') {
      // i + 3 < c also keeps the look-ahead inside the text.
      if (i + 3 < c && t[i + 1] == '!' && t[i + 2] == '-' && t[i + 3] == '-')
        comment = true;
      else
        ++n;
    } else if (t[i] == '>') {
      // A '>' inside a comment still counts: "<!-- a > b -->" ends with n at -1, so the text after
      // it is TC_OVERCLOSED.
      if (i >= 2 && t[i - 2] == '-' && t[i - 1] == '-')
        comment = false;
      else
        --n;
    }
  }
  if (comment) return TC_COMMENT;
  return n > 0 ? TC_TAG : n < 0 ? TC_OVERCLOSED : TC_TEXT;
}

namespace {

constexpr auto npos = std::string::npos;

Position P(std::size_t i) { return static_cast<Position>(i); }

// The context at q as the surface form sees it: the caret made an empty
// selection at q, then a fresh copy of the text scanned from the start.
TagContext LiteralContext(const CEditSurface& s) {
  const std::string text = s.GetText();
  return ScanTagContextLiteral(text, s.GetSel().end);
}

void QuotePass(CEditSurface& s, const std::string& t, char quote, std::size_t resume,
               const ContextOfSurface& context) {
  std::size_t pos = 0;
  for (;;) {
    const std::size_t q = t.find(quote, pos);
    if (q == npos) return;
    s.SetSel(P(q), P(q));
    if (context(s) != TC_TAG) {
      pos = q + 1;
      continue;
    }
    const std::size_t e = t.find(quote, q + 1);
    // With no partner left, no later quote of this kind can have one either, so the pass is over.
    if (e == npos) return;
    s.SetSel(P(q), P(e + 1));
    s.SetSelectionStyle(STYLE_VALUE);
    // Counted from the closing quote, so 2 also skips the byte after it. In <a x='1''2'> the
    // quotes are at 5, 7, 8 and 10: the search resumes at 9, takes 10 as an opener, finds no
    // partner and leaves '2' in tag style.
    pos = e + resume;
  }
}

}  // namespace

void RecolorAllLiteral(CEditSurface& s) { RecolorAllPasses(s, LiteralContext); }

void RecolorAllPasses(CEditSurface& s, const ContextOfSurface& context) {
  const std::string t = s.GetText();
  const Selection saved = s.GetSel();
  s.HideSelection(true, true);
  s.SetSel(0, -1);
  s.SetSelectionStyle(STYLE_TEXT);

  for (std::size_t pos = 0;;) {
    const std::size_t a = t.find('<', pos);
    if (a == npos) break;
    const std::size_t b = t.find('>', a);
    if (b == npos) break;
    s.SetSel(P(a), P(b + 1));
    s.SetSelectionStyle(STYLE_TAG);
    pos = b + 1;
  }

  for (std::size_t pos = 0;;) {
    const std::size_t a = t.find("<!--", pos);
    if (a == npos) break;
    // Searching from a lets the markers share hyphens: for "<!-->" a is 0 and b is 2, so SetSel(4,
    // 2) covers the two hyphens.
    const std::size_t b = t.find("-->", a);
    if (b == npos) break;
    s.SetSel(P(a + 4), P(b));  // reversed when the markers overlap
    s.SetSelectionStyle(STYLE_COMMENT);
    pos = b + 1;
  }

  QuotePass(s, t, '\'', 2, context);
  QuotePass(s, t, '"', 1, context);

  s.HideSelection(false, true);
  s.SetSel(saved.start, saved.end);
}

}  // namespace lumbrel::test
