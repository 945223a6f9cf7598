// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/recolor_cases.h"

#include <stdexcept>

namespace lumbrel::test {

using namespace std::string_view_literals;

namespace {

// Keeps the expected recolouring of short texts as a constant table and turns its letter strings
// into styles. A test takes the cases from RecolorCases, recolours each text and compares the
// result with what ParseStyleLetters makes of the letters. Texts holding a NUL carry the sv
// suffix, because a view made from a plain char pointer would end at the NUL.
const RecolorCase kCases[] = {
    {"Empty", "", ""},
    {"LinkWithValue", R"(<a href="x">link</a>)", "BBBBBBBB RRR B TTTT BBBB"},
    {"Comment", "<!-- c -->", "BBBB GGG BBB"},
    {"CommentHoldingCloseBracket", "<!-- a > b -->", "BBBB GGGGGGG TTT"},
    {"SingleQuotedValue", "<a title='x'>", "BBBBBBBBB RRR B"},
    {"TouchingSingleQuotedValues", "<a x='1''2'>", "BBBBB RRR BBBB"},
    {"TouchingDoubleQuotedValues", R"(<a x="1""2">)", "BBBBB RRRRRR B"},
    {"UnclosedValueRunsToNextQuote", R"(<a href="x>text</a> ")", "BBBBBBBB RRRRRRRRRRRRR"},
    {"QuotesInPlainText", R"(He said "hi")", "TTTTTTTT TTTT"},
    {"QuotesInComment", R"(<!-- "x" -->)", "BBBB GGGGG BBB"},
    {"MarkersShareHyphens", "<!-->", "BB GG B"},
    {"MarkersShareOneHyphen", "<!--->", "BBB G BB"},
    {"EmptyCommentBody", "<!---->", "BBBBBBB"},
    {"OpenBracketWithoutClose", "a<b c", "TTTTT"},
    {"LaterTagUnclosed", "<b>x<i", "BBB T TT"},
    {"TagsAndText", "<p>a<br>b</p>", "BBB T BBBB T BBBB"},
    {"QuoteBeforeTagStaysPlain", R"("<a href="x">)", "T BBBBBBBB RRR B"},
    {"ValueHoldingCommentOpener", R"(<a t="<!--">x)", "BBBBB RRRRRR B T"},
    {"OverclosedTextHidesTag", "a> <b c='x'>", "TTT BBBBBBBBB"},
    {"LineBreakAndNulInTag", "<a\r\n\0>"sv, "BBBBBB"},
    {"HighBytesAndNul", "<a\0 t=\"\xff\">\x80"sv, "BBBBBB RRR B T"},
};

}  // namespace

// The span and the views in it point at static data, so they stay valid for the whole run.
std::span<const RecolorCase> RecolorCases() { return kCases; }

// Without the spaces there must be one letter a byte: "BBBB GGG BBB" gives 10 styles for the 10
// bytes of "<!-- c -->".
std::vector<StyleId> ParseStyleLetters(std::string_view letters) {
  std::vector<StyleId> out;
  for (char ch : letters) {
    switch (ch) {
      case ' ': break;
      case 'B': out.push_back(StyleId::Tag); break;
      case 'R': out.push_back(StyleId::Value); break;
      case 'G': out.push_back(StyleId::Comment); break;
      case 'T': out.push_back(StyleId::Text); break;
      // A mistyped letter stops the test here; skipping it would shift every later style by one
      // byte.
      default: throw std::invalid_argument(std::string("not a style letter: ") + ch);
    }
  }
  return out;
}

void PrintTo(const RecolorCase& c, std::ostream* os) { *os << c.name; }

}  // namespace lumbrel::test
