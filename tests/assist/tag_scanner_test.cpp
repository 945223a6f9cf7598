// SPDX-License-Identifier: GPL-3.0-or-later
#include "assist/tag_scanner.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "assist/recolor.h"
#include "assist/tag_scan_cache.h"
#include "editor/memory_surface.h"
#include "support/recolor_reference.h"
#include "support/scanner_forms.h"

namespace lumbrel {
namespace {

using test::ScanTagContextLiteral;
using namespace std::string_view_literals;

// "<a hr|ef" -> text "<a href", caret 5.
struct Marked {
  std::string text;
  Position caret;
};
// The bar is cut out, so its byte offset is the caret in the remaining text. The first bar counts;
// a second one would stay in the text as an ordinary byte.
Marked Parse(std::string_view marked) {
  const auto bar = marked.find('|');
  EXPECT_NE(bar, std::string_view::npos) << marked;
  std::string text(marked.substr(0, bar));
  text += marked.substr(bar + 1);
  return {text, static_cast<Position>(bar)};
}

// The surface forms take no caret argument and read it from the selection, so both ends are set to
// the caret.
std::unique_ptr<MemorySurface> SurfaceAt(const Marked& m) {
  auto s = std::make_unique<MemorySurface>(m.text);
  s->SetSel(m.caret, m.caret);
  return s;
}

struct ContextCase {
  const char* marked;
  TagContext expected;
};

// The rows follow from a count of open brackets plus a comment flag, where a complete "<!--" or
// "-->" moves the flag and not the count. "<!-- <b -->" leaves the count at 1 with the flag off,
// hence TC_TAG; "<!-- a > b -->" ends at -1, hence TC_OVERCLOSED. In "<a-->" the ">" belongs to
// the marker, so the tag stays open. Quotes do not shield a ">", as the title row shows.
const ContextCase kContextCases[] = {
    {"|", TC_TEXT},
    {"|<a href", TC_TEXT},
    {"<a href|", TC_TAG},
    {"<a>|", TC_TEXT},
    {"a>|", TC_OVERCLOSED},
    {"<b>text</b>|", TC_TEXT},
    {"<!-- x |", TC_COMMENT},
    {"<!--|", TC_COMMENT},
    {"<!-|", TC_TAG},
    {"<!-|-", TC_TAG},   // the marker's last hyphen lies after the caret
    {"<!--|-", TC_COMMENT},
    {"<!-- <b> -->|", TC_TEXT},
    {"<!-- <b -->|", TC_TAG},
    {"<!-- a > b -->|", TC_OVERCLOSED},
    {"<!-->|", TC_TEXT},
    {"x-->|", TC_TEXT},
    {"<a-->|", TC_TAG},
    {"<a title=\"x>y\" |", TC_TEXT},
    {"<!-- a --> <b|", TC_TAG},
    {"<!-- <!-- x --> y|", TC_TEXT},  // the flag follows the last marker
    {"--> <!-- |", TC_COMMENT},
    {"<<a|", TC_TAG},
    {"<a\r\n\x80\xff|", TC_TAG},
};

TEST(ScanTagContext, Cases) {
  for (const auto& c : kContextCases) {
    const Marked m = Parse(c.marked);
    EXPECT_EQ(ScanTagContext(m.text, m.caret), c.expected) << c.marked;
    // The literal scan is the reference for the random test below, so it is held to the same table
    // first.
    EXPECT_EQ(ScanTagContextLiteral(m.text, m.caret), c.expected) << "literal: " << c.marked;
    const auto s = SurfaceAt(m);
    EXPECT_EQ(ScanTagContext(*s), c.expected) << "surface: " << c.marked;
  }
}

// The sv suffix keeps the length, where a plain C string would end at the first NUL. In the second
// text the count goes 1, 0, then -1 at the last byte, past the NUL.
TEST(ScanTagContext, NulBytesAreOrdinaryBytes) {
  EXPECT_EQ(ScanTagContext("\0<a\0"sv, 4), TC_TAG);
  EXPECT_EQ(ScanTagContext("<a>\0>"sv, 5), TC_OVERCLOSED);
}

// A negative caret acts as 0, with nothing before it; 99 acts as 2, the end, with "<a" before it.
TEST(ScanTagContext, CaretOutsideTheTextIsClamped) {
  EXPECT_EQ(ScanTagContext("<a", -5), TC_TEXT);
  EXPECT_EQ(ScanTagContext("<a", 99), TC_TAG);
}

// The text ends inside a "<!--": the bytes after the view are never read,
// even when memory there holds the rest of the marker.
TEST(ScanTagContext, LookAheadStopsAtTheEndOfTheText) {
  // The view is a prefix of a longer string, so an overrun would not crash but would find the
  // marker and report a comment.
  const std::string backing = "<!--x";
  for (std::size_t n = 1; n <= 3; ++n) {
    const std::string_view t(backing.data(), n);
    EXPECT_EQ(ScanTagContext(t, static_cast<Position>(n)), TC_TAG) << n;
    // With the marker cut off by the end of the text, the "<" counts as an ordinary bracket: count
    // 1, comment flag off.
    ScanState far;
    AdvanceScan(far, t, 0, static_cast<Position>(n));
    EXPECT_EQ(far, (ScanState{1, false})) << n;
  }
}

// The last two selections tell the ends apart. For (1, 7) the start would give TC_TAG, and for (0,
// 2) it would give TC_TEXT.
TEST(ScanTagContext, SurfaceCaretIsTheEndOfTheSelection) {
  MemorySurface s("<b>text");
  s.SetSel(3, 7);
  EXPECT_EQ(ScanTagContext(s), TC_TEXT);
  s.SetSel(7, 1);  // reversed: still (1, 7)
  EXPECT_EQ(ScanTagContext(s), TC_TEXT);
  s.SetSel(0, 2);
  EXPECT_EQ(ScanTagContext(s), TC_TAG);
}

// expected is the offset of the stray "<", or -1 when there is none.
struct StrayCase {
  const char* marked;
  Position expected;
};

// The nearest "<" before the caret is judged by the byte after it: a letter, "/" or "!" makes it a
// real tag. That byte may lie past the caret, so "<|b" gives -1 and "<|1" gives 0. In "x < y <a|"
// the earlier stray bracket is not reported, because the nearest one is fine.
TEST(FindStrayOpenBracket, Cases) {
  const StrayCase cases[] = {
      {"< a|", 0},   {"<1|", 0},    {"<|", 0},      {"<a|", -1},         {"</|", -1},
      {"<!|", -1},   {"<|b", -1},   {"<|1", 0},     {"x < y <a|", -1},   {"abc|", -1},
      {"|", -1},     {"|<", -1},    {"<\x82|", 0},  {"<a <|=", 3},       {"<Z|", -1},
  };
  for (const auto& c : cases) {
    const Marked m = Parse(c.marked);
    EXPECT_EQ(FindStrayOpenBracket(m.text, m.caret), c.expected) << c.marked;
    EXPECT_EQ(FindStrayOpenBracket(*SurfaceAt(m)), c.expected) << "surface: " << c.marked;
  }
}

// A "<" that ends the text has no byte after it, whatever memory holds next.
TEST(FindStrayOpenBracket, NoByteAfterTheEndOfTheText) {
  const std::string backing = "x<a";
  EXPECT_EQ(FindStrayOpenBracket(std::string_view(backing.data(), 2), 2), 1);
  EXPECT_EQ(FindStrayOpenBracket("x<\0"sv, 2), 1);  // NUL is not a letter
}

// start is the offset of the delimiter before the token, not of its first byte, and -1 when no
// delimiter precedes the caret.
struct TokenCase {
  const char* marked;
  Position start;
  const char* token;
};

// In "<a x=y/z|" the "/" at 6 is the nearest delimiter, so the token is "z". Tabs and line ends do
// not delimit. With no delimiter before the caret the token is the whole text, including what
// follows the caret: "abc|def" gives "abcdef".
TEST(FindTokenStart, CasesWithCurrentToken) {
  const TokenCase cases[] = {
      {"<a hr|", 2, "hr"},        {"<a href=|", 7, ""},  {"</ta|", 1, "ta"},
      {"abc|def", -1, "abcdef"},  {"|abc", -1, "abc"},   {"|", -1, ""},
      {"a\tb|", -1, "a\tb"},      {"<a x=y/z|", 6, "z"}, {"<a\r\nb|", 0, "a\r\nb"},
  };
  for (const auto& c : cases) {
    const Marked m = Parse(c.marked);
    EXPECT_EQ(FindTokenStart(m.text, m.caret), c.start) << c.marked;
    EXPECT_EQ(GetCurrentToken(m.text, m.caret), c.token) << c.marked;
    const auto s = SurfaceAt(m);
    EXPECT_EQ(FindTokenStart(*s), c.start) << "surface: " << c.marked;
    EXPECT_EQ(GetCurrentToken(*s), c.token) << "surface: " << c.marked;
  }
}

// The second call has its caret at 1 and no delimiter before it, so the whole text comes back, NUL
// included.
TEST(GetCurrentToken, KeepsNulBytes) {
  EXPECT_EQ(GetCurrentToken("<a\0b"sv, 4), "a\0b"sv);
  EXPECT_EQ(GetCurrentToken("a\0b"sv, 1), "a\0b"sv);
}

struct QuoteCase {
  const char* marked;
  bool doubleBalanced;
  bool singleBalanced;
};

// Balanced means an even number of that quote between the nearest "<" and the caret, or from the
// start of the text when there is no "<". In "'<a '|" the first quote lies before the bracket, so
// one is counted and the single quotes are unbalanced.
TEST(QuoteBalance, Cases) {
  const QuoteCase cases[] = {
      {"<a href=\"x|", false, true},
      {"<a href=\"x\" |", true, true},
      {"\"<a |", true, true},
      {"say \"hi|", false, true},
      {"<a title='it|", true, false},
      {"<|", true, true},
      {"|", true, true},
      {"<a x=\"1\" y='2' z=\"|", false, true},
      {"'<a '|", true, false},
      {"<a x=\"|\"", false, true},  // the quote after the caret is not counted
  };
  for (const auto& c : cases) {
    const Marked m = Parse(c.marked);
    EXPECT_EQ(IsDoubleQuoteBalanced(m.text, m.caret), c.doubleBalanced) << c.marked;
    EXPECT_EQ(IsSingleQuoteBalanced(m.text, m.caret), c.singleBalanced) << c.marked;
    const auto s = SurfaceAt(m);
    EXPECT_EQ(IsDoubleQuoteBalanced(*s), c.doubleBalanced) << "surface: " << c.marked;
    EXPECT_EQ(IsSingleQuoteBalanced(*s), c.singleBalanced) << "surface: " << c.marked;
  }
}

struct FlagCase {
  const char* marked;
  bool expected;
};

// The search runs back from the caret to the nearest "<" or to the start of the text. "<a b<c|" is
// false because its space lies before the second bracket.
TEST(HasSpaceSinceOpenBracket, Cases) {
  const FlagCase cases[] = {
      {"<a |", true}, {"<a|", false}, {"a b|", true}, {"<a b<c|", false}, {"|", false},
      {"<a\tb|", false},  // a tab is not a space
      {"<a |<", true},
  };
  for (const auto& c : cases) {
    const Marked m = Parse(c.marked);
    EXPECT_EQ(HasSpaceSinceOpenBracket(m.text, m.caret), c.expected) << c.marked;
    EXPECT_EQ(HasSpaceSinceOpenBracket(*SurfaceAt(m)), c.expected) << "surface: " << c.marked;
  }
}

// Here a space ends the search and a "<" does not, so "x=y<b|" is true while "<a href=x y|" is
// false.
TEST(HasEqualsSinceSpace, Cases) {
  const FlagCase cases[] = {
      {"<a href=|", true}, {"<a href=x y|", false}, {"<a=b|", true}, {"x=y<b|", true},
      {"<a href|", false}, {"|", false},            {"a= \r\nb|", false},
  };
  for (const auto& c : cases) {
    const Marked m = Parse(c.marked);
    EXPECT_EQ(HasEqualsSinceSpace(m.text, m.caret), c.expected) << c.marked;
    EXPECT_EQ(HasEqualsSinceSpace(*SurfaceAt(m)), c.expected) << "surface: " << c.marked;
  }
}

// The state after any prefix, advanced in any pieces, then finished at any
// caret three or more bytes on, gives the scan from the start.
TEST(AdvanceScan, PiecewiseEqualsTheScanFromTheStart) {
  std::mt19937 rng(7);
  for (int round = 0; round < 300; ++round) {
    const std::string t = test::RandomScanText(rng, rng() % 40);
    const Position n = static_cast<Position>(t.size());
    for (Position c = 0; c <= n; ++c) {
      const TagContext expected = ScanTagContextLiteral(t, c);
      ASSERT_EQ(ScanTagContext(t, c), expected) << testing::PrintToString(t) << " caret " << c;
      const Position last = std::max<Position>(c - 3, 0);
      for (Position k = 0; k <= last; ++k) {
        ScanState s;
        AdvanceScan(s, t, 0, k);
        AdvanceScan(s, t, k, last);
        ASSERT_EQ(FinishScan(s, t, c), expected) << testing::PrintToString(t) << " caret " << c << " split " << k;
      }
    }
  }
}

constexpr Position K = TagScanCache::kInterval;

// An edit to the last hyphen of a "<!--" whose "<" lies just before a
// checkpoint must drop that checkpoint: it looked three bytes ahead.
TEST(TagScanCache, EditInTheLookAheadOfACheckpoint) {
  // The "<" moves from K - 3 to K, which puts the last hyphen at K to K + 3, on both sides of what
  // a checkpoint at K depends on.
  for (Position lt = K - 3; lt <= K; ++lt) {
    std::string text(static_cast<std::size_t>(lt), 'x');
    text += "<!-- ";
    text += std::string(3 * K, 'y');
    MemorySurface s(text);
    s.SetSel(-1, -1);
    // This scan fills the cache; without it the edit would have no checkpoint to drop.
    ASSERT_EQ(ScanTagContext(s), TC_COMMENT);
    // Selects the single byte at lt + 3, the last hyphen. Replacing it turns "<!--" into "<!-x",
    // an ordinary open bracket.
    s.SetSel(lt + 3, lt + 4);
    s.ReplaceSel("x", true);
    s.SetSel(-1, -1);
    EXPECT_EQ(ScanTagContext(s), TC_TAG) << "'<' at " << lt;
    s.Undo();
    s.SetSel(-1, -1);
    EXPECT_EQ(ScanTagContext(s), TC_COMMENT) << "after undo, '<' at " << lt;
  }
}

// An edit keeps the checkpoints before it and moves those after it; a
// question near the edit leaves them moved, one beyond them puts them right.
TEST(TagScanCache, AnEditMovesTheCheckpointsAfterIt) {
  MemorySurface s(std::string(100 * K, 'a'));
  RecolorAll(s);
  auto* cache = s.FindAttachment<TagScanCache>();
  ASSERT_NE(cache, nullptr);
  ASSERT_EQ(cache->CheckpointCount(), 100u);
  s.SetSel(50 * K + 10, 50 * K + 11);
  s.ReplaceSel("<", true);
  EXPECT_EQ(cache->CheckpointCount(), 100u);
  EXPECT_EQ(cache->MovedCount(), 49u);
  ScanTagContext(s);
  EXPECT_EQ(cache->MovedCount(), 49u);
  s.SetSel(-1, -1);
  EXPECT_EQ(ScanTagContext(s), TC_TAG);
  EXPECT_EQ(FindTokenStart(s), 50 * K + 10);
  EXPECT_EQ(cache->MovedCount(), 0u);
  EXPECT_EQ(cache->CheckpointCount(), 100u);
  s.SetText("<a>");
  EXPECT_EQ(cache->CheckpointCount(), 1u);
}

// Typing far before the caret and asking at the caret, again and again,
// makes no checkpoint each time.
TEST(TagScanCache, EditsAtOneSpotKeepTheCountOfCheckpoints) {
  MemorySurface s("<p>" + std::string(20 * K, 'a'));
  RecolorAll(s);
  const auto* cache = s.FindAttachment<TagScanCache>();
  ASSERT_NE(cache, nullptr);
  const std::size_t made = cache->CheckpointCount();
  for (int key = 0; key < 3 * K; ++key) {
    s.SetSel(10, 10);
    s.ReplaceSel("x", true);
    s.SetSel(-1, -1);
    ASSERT_EQ(ScanTagContext(s), TC_TEXT);
  }
  EXPECT_LE(cache->CheckpointCount(), made + 3);
}

// The questions read only the text before the caret: one near the start
// leaves the checkpoints after it alone.
TEST(TagScanCache, AQuestionNearTheStartKeepsTheCheckpointsAfterIt) {
  MemorySurface s("<b>" + std::string(40 * K, 'a'));
  RecolorAll(s);
  const auto* cache = s.FindAttachment<TagScanCache>();
  ASSERT_NE(cache, nullptr);
  const std::size_t made = cache->CheckpointCount();
  s.SetSel(2, 2);
  EXPECT_EQ(ScanTagContext(s), TC_TAG);
  EXPECT_EQ(cache->CheckpointCount(), made);
}

// An edit far before the caret that changes what the scan knows there: the
// moved checkpoints take it over. Each text is swept first, the edit made,
// a question asked at it and one at the end, and again after an undo.
TEST(TagScanCache, AnEditFarBackReachesTheMovedCheckpoints) {
  const std::string filler(5 * K, 'y');
  struct Case {
    const char* name;
    std::string text;
    Position at, removed;
    std::string inserted;
  };
  const Case cases[] = {
      {"comment opened before a long text", "<p>" + filler, 0, 0, "<!--"},
      {"comment opener broken", "<!--" + filler, 1, 1, "x"},
      {"comment closed inside an open one", "<!--" + filler + "<a>" + filler, 7, 0, "-->"},
      {"tag opened", "x " + filler, 0, 0, "<"},
      {"tag closed", "<a " + filler, 1, 0, ">"},
      {"quote after the last <", "<a " + filler, 3, 0, "\""},
      {"quote removed", "<a \"" + filler, 3, 1, ""},
      {"space removed", "<a " + filler, 2, 1, ""},
      {"= and / put in", "<a " + filler, 2, 0, "=/"},
      {"CR LF put in", "<a href=\"x\r\n" + filler, 10, 0, "\r\n\r\n"},
      {"bytes removed over many checkpoints", "<!--" + filler + "-->" + filler, 2, 3 * K, ""},
      {"a long piece put in", "<a " + filler, 1, 0, std::string(3 * K, '"')},
      // The "--" of a "-->" whose ">" lies on a checkpoint, and the "!--" of
      // a "<!--" whose "<" lies just before one.
      {"--> broken before a checkpoint", "<!--" + std::string(K - 6, 'y') + "-->" + filler, K - 2, 1, "x"},
      {"<!-- broken after a checkpoint", std::string(K - 1, 'y') + "<!--" + filler, K + 2, 1, "x"},
      {"<!-- made across a checkpoint", std::string(K - 2, 'y') + "<!-" + filler, K + 1, 0, "-"},
  };
  for (const Case& c : cases) {
    MemorySurface s(c.text);
    RecolorAll(s);
    s.SetSel(c.at, c.at + c.removed);
    s.ReplaceSel(c.inserted, true);
    s.SetSel(c.at + 2, c.at + 2);
    EXPECT_EQ(test::SurfaceFormsDiffer(s), "") << c.name << ", at the edit";
    s.SetSel(-1, -1);
    EXPECT_EQ(test::SurfaceFormsDiffer(s), "") << c.name << ", at the end";
    s.Undo();
    s.SetSel(-1, -1);
    EXPECT_EQ(test::SurfaceFormsDiffer(s), "") << c.name << ", after the undo";
  }
}

// The full recolour reads the whole text: it leaves the checkpoints made to
// the end, so the first question after a jump anywhere scans one interval,
// with the answers of the text forms.
TEST(TagScanCache, TheFullRecolourMakesTheCheckpoints) {
  std::mt19937 rng(5);
  MemorySurface s(test::RandomScanText(rng, 40 * K + 123));
  RecolorAll(s);
  const auto* cache = s.FindAttachment<TagScanCache>();
  ASSERT_NE(cache, nullptr);
  EXPECT_EQ(cache->CheckpointCount(), 41u);
  for (const Position at : {Position{0}, 3 * K + 1, 20 * K - 2, 40 * K + 123}) {
    s.SetSel(at, at);
    EXPECT_EQ(test::SurfaceFormsDiffer(s), "") << "caret " << at;
  }
}

// "<a " far back: the answers come from checkpoints many intervals behind.
TEST(TagScanCache, AnswersReachBackPastCheckpoints) {
  std::string text = "<a ";
  text += std::string(5 * K, 'y') + "\"";
  text += std::string(5 * K + 7, 'y');
  MemorySurface s(text);
  s.SetSel(-1, -1);
  EXPECT_EQ(ScanTagContext(s), TC_TAG);
  EXPECT_EQ(FindTokenStart(s), 2);
  EXPECT_EQ(FindStrayOpenBracket(s), -1);
  EXPECT_FALSE(IsDoubleQuoteBalanced(s));
  EXPECT_TRUE(IsSingleQuoteBalanced(s));
  EXPECT_TRUE(HasSpaceSinceOpenBracket(s));
  EXPECT_FALSE(HasEqualsSinceSpace(s));
  // An edit far back reaches the answers at the end.
  s.SetSel(1, 1);
  // The text now starts with "< a", so the first bracket becomes stray although the caret is more
  // than ten intervals away.
  s.ReplaceSel(" ", true);
  s.SetSel(-1, -1);
  EXPECT_EQ(FindStrayOpenBracket(s), 0);
  s.SetSel(5 * K, 5 * K);
  s.ReplaceSel("=", true);
  s.SetSel(-1, -1);
  EXPECT_TRUE(HasEqualsSinceSpace(s));
  // The inserted "=" is a nearer delimiter than the space, so the token start moves to it.
  EXPECT_EQ(FindTokenStart(s), 5 * K);
  EXPECT_EQ(test::SurfaceFormsDiffer(s), "");
}

// Random edits anywhere in a text of many checkpoints, several before a
// question at times; every cached answer equals the one from the text.
TEST(TagScanCache, RandomEditsMatchTheTextForms) {
  for (const bool sparse : {false, true}) {
    std::mt19937 rng(11);
    MemorySurface s(sparse ? test::SparseScanText(rng, 12 * K) : test::RandomScanText(rng, 12 * K));
    if (sparse) RecolorAll(s);
    EXPECT_EQ(test::RandomEditsDiffer(s, 11, 400, sparse), "") << "sparse " << sparse;
  }
}

}  // namespace
}  // namespace lumbrel
