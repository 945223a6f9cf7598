// SPDX-License-Identifier: GPL-3.0-or-later
#include "assist/recolor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "editor/memory_surface.h"
#include "support/corpus_files.h"
#include "support/recolor_cases.h"
#include "support/recolor_reference.h"
#include "support/styled_text.h"

namespace lumbrel {
namespace {

using namespace std::string_view_literals;
using test::StyledText;

class RecolorCaseTest : public ::testing::TestWithParam<test::RecolorCase> {};

TEST_P(RecolorCaseTest, GivesTheTabledStyles) {
  const auto& c = GetParam();
  const std::vector<StyleId> expected = test::ParseStyleLetters(c.styles);
  ASSERT_EQ(expected.size(), c.text.size()) << "the table's letters do not cover the text";
  const std::string want = StyledText(c.text, expected);

  EXPECT_EQ(StyledText(c.text, ComputeRecolorStyles(c.text)), want);
  MemorySurface fast(c.text);
  RecolorAll(fast);
  EXPECT_EQ(StyledText(fast), want);
  MemorySurface literal(c.text);
  test::RecolorAllLiteral(literal);
  EXPECT_EQ(StyledText(literal), want) << "the literal passes disagree with the table";
}

INSTANTIATE_TEST_SUITE_P(Table, RecolorCaseTest, ::testing::ValuesIn(test::RecolorCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Whatever styles the text had before, a recolour gives the same result:
// every byte is restyled, including those the passes leave black.
TEST(RecolorAll, RestylesEveryByte) {
  const std::string text = R"(x <a href="y">z</a> <!-- c --> w)";
  MemorySurface clean(text);
  RecolorAll(clean);
  MemorySurface styled(text);
  styled.SetSel(0, -1);
  styled.SetSelectionStyle(CharStyle{RGB(1, 2, 3), true});
  styled.SetSel(3, 9);
  styled.SetSelectionStyle(STYLE_COMMENT);
  RecolorAll(styled);
  EXPECT_EQ(StyledText(styled), StyledText(clean));
}

// Text, selection, insertion style and highlight after RecolorAll are those
// the literal passes leave.
void ExpectSameAsLiteral(std::string_view text, Position selStart, Position selEnd) {
  MemorySurface fast(text);
  MemorySurface literal(text);
  for (MemorySurface* s : {&fast, &literal}) {
    s->SetSel(selStart, selEnd);
    s->SetModify(false);
  }
  const Selection before = fast.GetSel();
  RecolorAll(fast);
  test::RecolorAllLiteral(literal);
  const std::string where = ::testing::PrintToString(std::string(text)) + " selection (" +
                            std::to_string(selStart) + ", " + std::to_string(selEnd) + ")";
  ASSERT_EQ(fast.TextView(), text) << where;
  ASSERT_EQ(StyledText(fast), StyledText(literal)) << where;
  ASSERT_EQ(fast.GetSel(), before) << where;
  ASSERT_EQ(fast.GetInsertionStyle(), literal.GetInsertionStyle()) << where;
  ASSERT_FALSE(fast.IsSelectionHidden()) << where;
  ASSERT_EQ(fast.GetModify(), literal.GetModify()) << where;
}

TEST(RecolorAll, LeavesTheSelectionAsFound) {
  const std::string text = R"(<a href="x">link</a> <!-- c -->)";
  const Position n = static_cast<Position>(text.size());
  const Selection sels[] = {{0, 0}, {1, 1}, {9, 9}, {12, 12}, {n, n}, {2, 10}, {10, 2}, {0, -1}, {25, n}};
  for (const auto& sel : sels) ExpectSameAsLiteral(text, sel.start, sel.end);
  ExpectSameAsLiteral("", 0, 0);
}

std::string RandomHtmlish(std::mt19937& rng, std::size_t length) {
  static constexpr std::string_view kBytes = "<<<>>>!!----\"\"''= ab\r\n\0\x80\xe3"sv;
  std::uniform_int_distribution<std::size_t> pick(0, kBytes.size() - 1);
  std::string t;
  for (std::size_t i = 0; i < length; ++i) t += kBytes[pick(rng)];
  return t;
}

// Texts of the pieces pages are made of, over many blocks of 64 bytes, and
// now and then a piece that puts a block out of the vector path's quick
// way: a single quote, a comment marker, a "<" or ">" out of turn, a
// quote outside a tag while a value is open. Tags and values are left open
// at the end too.
std::string RandomPage(std::mt19937& rng, std::size_t length) {
  static constexpr std::string_view kCommon[] = {
      "<a", "<p class=\"x y\">", ">", "\"", " href=\"u\"", " ", "text ", "</b>", "\n", "=\"\"", "<i>",
  };
  static constexpr std::string_view kRare[] = {
      "'", "<!--", "-->", "<!", "->", "<", "a>b", "x=\"<\"", "\"q\" ", "<!-- c -->", "' '", "''", " t='v'", "it's ",
  };
  std::uniform_int_distribution<std::size_t> common(0, std::size(kCommon) - 1), rare(0, std::size(kRare) - 1);
  std::string t;
  while (t.size() < length) t += rng() % 40 == 0 ? kRare[rare(rng)] : kCommon[common(rng)];
  return t;
}

TEST(RecolorAll, RandomTextsMatchTheLiteralPasses) {
  std::mt19937 rng(3);
  for (int round = 0; round < 3000; ++round) {
    const std::string text = RandomHtmlish(rng, rng() % 120);
    const Position n = static_cast<Position>(text.size());
    const Position a = static_cast<Position>(rng() % (n + 1));
    const Position b = static_cast<Position>(rng() % (n + 1));
    ExpectSameAsLiteral(text, a, b);
  }
}

// The vector path's styles against the byte-at-a-time path's, into buffers
// kept from earlier texts.
void ExpectVectorEqualsScalar(std::string_view text, const std::string& what) {
  static std::vector<StyleId> fast, scalar;
  ComputeRecolorStyles(text, fast);
  ComputeRecolorStylesScalar(text, scalar);
  ASSERT_EQ(fast.size(), text.size()) << what;
  ASSERT_EQ(scalar.size(), text.size()) << what;
  const auto diff = std::mismatch(fast.begin(), fast.end(), scalar.begin()).first - fast.begin();
  ASSERT_EQ(diff, static_cast<std::ptrdiff_t>(fast.size()))
      << what << " differs at " << diff << "\n vector: " << StyledText(text, fast)
      << "\n scalar: " << StyledText(text, scalar);
}

// The vector path against the byte-at-a-time one, one reused buffer for all
// texts: random texts with the bytes at every offset of a block, and the
// corpus.
TEST(ComputeRecolorStyles, VectorPathEqualsTheScalarPath) {
  std::mt19937 rng(9);
  for (int round = 0; round < 2000; ++round) {
    const std::string text = RandomHtmlish(rng, rng() % 400);
    ExpectVectorEqualsScalar(text, ::testing::PrintToString(text));
  }
  for (int round = 0; round < 3000; ++round) {
    const std::string text = RandomPage(rng, rng() % 1500);
    ExpectVectorEqualsScalar(text, ::testing::PrintToString(text));
  }
  for (const auto& f : test::LoadCorpus()) ExpectVectorEqualsScalar(f.bytes, f.name);
  ExpectVectorEqualsScalar("", "empty");
}

// Pieces the vector path writes in runs of its own, or leaves to the byte
// loop near the end, at every offset across the blocks of 16, 32 and 64
// bytes and ending on the last byte: the styles of both paths and of the
// literal passes agree.
TEST(ComputeRecolorStyles, PiecesAcrossBlockEdgesMatchTheScalarPathAndThePasses) {
  const std::string manyValues = [] {
    std::string t = "<p";
    for (int k = 0; k < 19; ++k) t += " a" + std::to_string(k) + "=\"v" + std::string(k, 'x') + "\"";
    return t + ">";
  }();
  const std::string longValue = "<a href=\"" + std::string(70, 'u') + "\" title='" + std::string(33, 't') + "'>";
  const std::string longTag = "<" + std::string(40, 'b') + ">";
  std::string valueThenOpenTag = "<a x=\"1>2\"";
  for (int k = 0; k < 12; ++k) valueThenOpenTag += "<b>t</b>";
  valueThenOpenTag += "<i";
  const std::string_view pieces[] = {
      "<a href=\"x\">",   // a tag and one value
      "<a>",               // a tag alone
      "<b x=\"\"\"\">",     // values side by side, empty
      "<a x=\"1 'y\" z' >",  // the two kinds overlapping
      "<a t='v''w' u='x'>",  // a single quote right after a closing one opens nothing
      "<a x='1 \"2\" 3'>",   // one kind inside the other
      "<!-- c <b> -->",    // a tag inside a comment
      "<a <!-- x=\"1\" -->",  // a comment inside a tag
      "<!-->",             // the markers sharing hyphens
      "<a x=\"1\" <b y=\"2\">",  // a tag opened inside a tag
      ">\"q\"<",             // a stray ">" before quotes
      "<<a>\"q\" <b>",       // a value outside the tags, before the next one
      "<<a>'q'<b x=\"\">",
      "<a x=\"",            // an unclosed value
      "<a",                // an unclosed tag
      manyValues,
      longValue,
      longTag,
      valueThenOpenTag,  // a value closed after its tag, then blocks, then a tag never closed
  };
  std::vector<StyleId> literal;
  for (const std::string_view filler : {"ab"sv, "a<b>c"sv}) {
    for (const std::string_view piece : pieces) {
      for (std::size_t before = 0; before <= 130; ++before) {
        std::string text;
        while (text.size() < before) text += filler;
        text.resize(before);
        text += piece;
        const std::string what = ::testing::PrintToString(text);
        ExpectVectorEqualsScalar(text, what);
        ExpectVectorEqualsScalar(text + std::string(100, 'z'), what + " and 100 bytes");
        if (before % 13 == 0 || before % 16 <= 1 || before % 16 == 15) {
          MemorySurface passes(text);
          test::RecolorAllLiteral(passes);
          ASSERT_EQ(StyledText(text, ComputeRecolorStyles(text)), StyledText(passes)) << what;
        }
      }
    }
  }
}

// The styles put together from the stretches the windowed sweep hands over;
// a stretch out of order, overlapping or leaving a gap fails.
std::vector<StyleId> Windowed(std::string_view text, std::size_t window) {
  std::vector<StyleId> out;
  ComputeRecolorStylesInWindows(text, window, [&](std::size_t start, std::span<const StyleId> styles) {
    EXPECT_EQ(start, out.size()) << "window " << window;
    EXPECT_FALSE(styles.empty()) << "window " << window;
    out.insert(out.end(), styles.begin(), styles.end());
  });
  return out;
}

// Windows that end inside a comment's opener or closer, inside or at the
// edge of a quoted value, inside a tag, and texts whose tag or comment
// never closes: the same styles as the whole-text scalar sweep.
TEST(ComputeRecolorStylesInWindows, AwkwardWindowEndsGiveTheSameStyles) {
  struct Case {
    std::string_view text;
    std::vector<std::size_t> windows;
  };
  const Case cases[] = {
      {"ab<!-- c -->d", {1, 2, 3, 4, 5, 9, 10, 11}},          // in "<!--" and in "-->"
      {"<!--->x-->y", {3, 4, 5, 6}},                           // markers sharing hyphens
      {"<a href=\"x>y\" b='c\"d'>e", {1, 7, 8, 9, 11, 14, 17}}, // at and in quoted values
      {"<a  b=\"\"\"c\">'", {6, 7, 8, 9}},                        // a quote right after a value
      {"x<a b c d e f g h i j k l m n o p q r s t u v w>", {1, 2, 16, 17, 30}},  // a tag over many windows
      {"<a b=\"unclosed value and more text", {1, 5, 6, 16}},   // value never closes
      {"<a never closed 'x' \"y\"", {1, 3, 17}},                 // tag never closes
      {"<!-- never closed <a b=\"c\"> d", {2, 4, 13}},           // comment never closes
      {"<<a>>\"'<!---->'\"", {1, 2, 3, 5, 8}},
      {"", {1, 4}},
  };
  for (const Case& c : cases) {
    std::vector<StyleId> want;
    ComputeRecolorStylesScalar(c.text, want);
    for (std::size_t w : c.windows) {
      const std::vector<StyleId> got = Windowed(c.text, w);
      EXPECT_EQ(StyledText(c.text, got), StyledText(c.text, want)) << "window " << w;
    }
  }
  // Random texts at random window sizes, and a real page at the size the
  // recolour uses and at sizes that cut it anywhere.
  std::mt19937 rng(17);
  for (int round = 0; round < 1500; ++round) {
    const std::string text = RandomHtmlish(rng, rng() % 300);
    std::vector<StyleId> want;
    ComputeRecolorStylesScalar(text, want);
    const std::size_t w = 1 + rng() % 40;
    ASSERT_EQ(Windowed(text, w), want) << "window " << w << ": " << ::testing::PrintToString(text);
  }
  for (int round = 0; round < 1500; ++round) {
    const std::string text = RandomPage(rng, rng() % 1500);
    std::vector<StyleId> want;
    ComputeRecolorStylesScalar(text, want);
    const std::size_t w = 1 + rng() % 300;
    ASSERT_EQ(Windowed(text, w), want) << "window " << w << ": " << ::testing::PrintToString(text);
  }
  const std::string page = test::MakeBigHtml(3'000'000);
  std::vector<StyleId> want;
  ComputeRecolorStylesScalar(page, want);
  for (std::size_t w : {std::size_t{4093}, std::size_t{65536 + 7}, kRecolorWindow})
    EXPECT_TRUE(Windowed(page, w) == want) << "window " << w;
}

// The literal passes cost (quotes) x (length); a file's leading lines up to
// this budget keep each comparison to a second or so.
constexpr double kLiteralBudget = 2e9;

std::string_view LiteralPrefix(std::string_view t) {
  std::size_t quotes = 0;
  std::size_t end = 0;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i] == '"' || t[i] == '\'') ++quotes;
    if (static_cast<double>(quotes) * static_cast<double>(i) > kLiteralBudget) break;
    if (t[i] == '\n') end = i + 1;
    if (i + 1 == t.size()) end = t.size();
  }
  return t.substr(0, end);
}

std::vector<StyleId> StylesOf(const CEditSurface& s) {
  std::vector<StyleId> out;
  for (Position i = 0; i < s.GetTextLength(); ++i) out.push_back(StyleIdOf(s.GetStyleAt(i)).value_or(StyleId::Text));
  return out;
}

TEST(RecolorAll, CorpusMatchesTheLiteralPasses) {
  for (const auto& f : test::LoadCorpus()) {
    const std::string_view text = LiteralPrefix(f.bytes);
    MemorySurface literal(text);
    test::RecolorAllLiteral(literal);
    const std::vector<StyleId> want = StylesOf(literal);
    const std::vector<StyleId> got = ComputeRecolorStyles(text);
    ASSERT_EQ(got.size(), want.size());
    const auto diff = std::mismatch(got.begin(), got.end(), want.begin()).first - got.begin();
    if (diff != static_cast<std::ptrdiff_t>(got.size())) {
      const std::size_t from = std::max<std::ptrdiff_t>(diff - 40, 0);
      const std::size_t len = std::min<std::size_t>(100, got.size() - from);
      ADD_FAILURE() << f.name << " (first " << text.size() << " of " << f.bytes.size() << " bytes) differs at "
                    << diff << "\n fast:    " << StyledText(text.substr(from, len), std::span(got).subspan(from, len))
                    << "\n literal: " << StyledText(text.substr(from, len), std::span(want).subspan(from, len));
    }

    MemorySurface whole(f.bytes);
    whole.SetSel(7, 7);
    RecolorAll(whole);
    EXPECT_EQ(whole.TextView(), f.bytes) << f.name;
    EXPECT_EQ(whole.GetSel(), (Selection{7, 7})) << f.name;
  }
}

// Whole files, the five passes asking the surface form of ScanTagContext
// (checked against the literal scan in the scanner's tests).
TEST(RecolorAll, WholeCorpusFilesMatchThePasses) {
  for (const auto& f : test::LoadCorpus()) {
    MemorySurface passes(f.bytes);
    test::RecolorAllPasses(passes, [](const CEditSurface& s) { return ScanTagContext(s); });
    MemorySurface fast(f.bytes);
    RecolorAll(fast);
    const std::vector<StyleId> want = StylesOf(passes);
    const std::vector<StyleId> got = StylesOf(fast);
    const auto diff = std::mismatch(got.begin(), got.end(), want.begin()).first - got.begin();
    EXPECT_EQ(diff, static_cast<std::ptrdiff_t>(got.size())) << f.name << " differs at " << diff;
  }
}

// A tag or value that opens among plain blocks and stays open far longer
// than the vector path writes ahead, then closes or never does: the styles
// of the scalar path, whole and in windows.
TEST(ComputeRecolorStyles, TagsAndValuesLongOpenMatchTheScalarPath) {
  std::string lead, tags;
  while (lead.size() < 300) lead += "<p>x</p> ";
  while (tags.size() < 200'000) tags += "ab <b>c</b> ";
  const std::string text(200'000, 'a');
  const struct {
    std::string_view what;
    std::string text;
  } cases[] = {
      {"value never closed", lead + "<a x=\">" + tags},
      {"value closed", lead + "<a x=\">" + tags + "\" y>" + lead},
      {"tag never closed", lead + "<a " + text},
      {"tag closed", lead + "<a " + text + ">" + lead},
  };
  for (const auto& c : cases) {
    ExpectVectorEqualsScalar(c.text, std::string(c.what));
    std::vector<StyleId> want;
    ComputeRecolorStylesScalar(c.text, want);
    EXPECT_TRUE(Windowed(c.text, 65536 + 7) == want) << c.what;
  }
}

// Texts long enough that tags, comments and values stay open across the
// points where the sweep turns its ranks into ids.
TEST(ComputeRecolorStyles, LongTextsMatchThePasses) {
  std::mt19937 rng(21);
  for (const std::string_view filler : {"ab"sv, "a\"b"sv, "a'b"sv, "a-b"sv}) {
    std::string text = RandomHtmlish(rng, 500);
    for (int block = 0; block < 3; ++block) {
      const std::size_t run = 70'000 + rng() % 20'000;
      for (std::size_t i = 0; i < run; ++i) text += filler[rng() % filler.size()];
      text += RandomHtmlish(rng, 300);
    }
    MemorySurface passes(text);
    test::RecolorAllPasses(passes, [](const CEditSurface& s) { return ScanTagContext(s); });
    const std::vector<StyleId> want = StylesOf(passes);
    std::vector<StyleId> fast, scalar;
    ComputeRecolorStyles(text, fast);
    ComputeRecolorStylesScalar(text, scalar);
    for (const auto* got : {&fast, &scalar}) {
      const auto diff = std::mismatch(got->begin(), got->end(), want.begin()).first - got->begin();
      EXPECT_EQ(diff, static_cast<std::ptrdiff_t>(got->size())) << "filler " << filler << " differs at " << diff;
    }
  }
}

}  // namespace
}  // namespace lumbrel
