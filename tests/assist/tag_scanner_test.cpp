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
Marked Parse(std::string_view marked) {
  const auto bar = marked.find('|');
  EXPECT_NE(bar, std::string_view::npos) << marked;
  std::string text(marked.substr(0, bar));
  text += marked.substr(bar + 1);
  return {text, static_cast<Position>(bar)};
}

std::unique_ptr<MemorySurface> SurfaceAt(const Marked& m) {
  auto s = std::make_unique<MemorySurface>(m.text);
  s->SetSel(m.caret, m.caret);
  return s;
}

struct ContextCase {
  const char* marked;
  TagContext expected;
};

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
    EXPECT_EQ(ScanTagContextLiteral(m.text, m.caret), c.expected) << "literal: " << c.marked;
    const auto s = SurfaceAt(m);
    EXPECT_EQ(ScanTagContext(*s), c.expected) << "surface: " << c.marked;
  }
}

TEST(ScanTagContext, NulBytesAreOrdinaryBytes) {
  EXPECT_EQ(ScanTagContext("\0<a\0"sv, 4), TC_TAG);
  EXPECT_EQ(ScanTagContext("<a>\0>"sv, 5), TC_OVERCLOSED);
}

TEST(ScanTagContext, CaretOutsideTheTextIsClamped) {
  EXPECT_EQ(ScanTagContext("<a", -5), TC_TEXT);
  EXPECT_EQ(ScanTagContext("<a", 99), TC_TAG);
}

// The text ends inside a "<!--": the bytes after the view are never read,
// even when memory there holds the rest of the marker.
TEST(ScanTagContext, LookAheadStopsAtTheEndOfTheText) {
  const std::string backing = "<!--x";
  for (std::size_t n = 1; n <= 3; ++n) {
    const std::string_view t(backing.data(), n);
    EXPECT_EQ(ScanTagContext(t, static_cast<Position>(n)), TC_TAG) << n;
    ScanState far;
    AdvanceScan(far, t, 0, static_cast<Position>(n));
    EXPECT_EQ(far, (ScanState{1, false})) << n;
  }
}

TEST(ScanTagContext, SurfaceCaretIsTheEndOfTheSelection) {
  MemorySurface s("<b>text");
  s.SetSel(3, 7);
  EXPECT_EQ(ScanTagContext(s), TC_TEXT);
  s.SetSel(7, 1);  // reversed: still (1, 7)
  EXPECT_EQ(ScanTagContext(s), TC_TEXT);
  s.SetSel(0, 2);
  EXPECT_EQ(ScanTagContext(s), TC_TAG);
}

struct StrayCase {
  const char* marked;
  Position expected;
};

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

struct TokenCase {
  const char* marked;
  Position start;
  const char* token;
};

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

TEST(GetCurrentToken, KeepsNulBytes) {
  EXPECT_EQ(GetCurrentToken("<a\0b"sv, 4), "a\0b"sv);
  EXPECT_EQ(GetCurrentToken("a\0b"sv, 1), "a\0b"sv);
}

struct QuoteCase {
  const char* marked;
  bool doubleBalanced;
  bool singleBalanced;
};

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

// Texts dense in the bytes the scan looks at.
std::string RandomScanText(std::mt19937& rng, std::size_t length) {
  static constexpr std::string_view kBytes = "<<>>!!---- \"'=/a\r\n\0\x80"sv;
  std::uniform_int_distribution<std::size_t> pick(0, kBytes.size() - 1);
  std::string t;
  for (std::size_t i = 0; i < length; ++i) t += kBytes[pick(rng)];
  return t;
}

// The state after any prefix, advanced in any pieces, then finished at any
// caret three or more bytes on, gives the scan from the start.
TEST(AdvanceScan, PiecewiseEqualsTheScanFromTheStart) {
  std::mt19937 rng(7);
  for (int round = 0; round < 300; ++round) {
    const std::string t = RandomScanText(rng, rng() % 40);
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
  for (Position lt = K - 3; lt <= K; ++lt) {
    std::string text(static_cast<std::size_t>(lt), 'x');
    text += "<!-- ";
    text += std::string(3 * K, 'y');
    MemorySurface s(text);
    s.SetSel(-1, -1);
    ASSERT_EQ(ScanTagContext(s), TC_COMMENT);
    s.SetSel(lt + 3, lt + 4);
    s.ReplaceSel("x", true);
    s.SetSel(-1, -1);
    EXPECT_EQ(ScanTagContext(s), TC_TAG) << "'<' at " << lt;
    s.Undo();
    s.SetSel(-1, -1);
    EXPECT_EQ(ScanTagContext(s), TC_COMMENT) << "after undo, '<' at " << lt;
  }
}

TEST(TagScanCache, AnEditKeepsTheCheckpointsBeforeIt) {
  MemorySurface s(std::string(100 * K, 'a'));
  s.SetSel(-1, -1);
  ScanTagContext(s);
  auto* cache = s.FindAttachment<TagScanCache>();
  ASSERT_NE(cache, nullptr);
  EXPECT_GE(cache->CheckpointCount(), 99u);
  s.SetSel(50 * K + 10, 50 * K + 10);
  s.ReplaceSel("<", true);
  EXPECT_EQ(cache->CheckpointCount(), 51u);
  s.SetSel(-1, -1);
  EXPECT_EQ(ScanTagContext(s), TC_TAG);
  s.SetText("<a>");
  EXPECT_EQ(cache->CheckpointCount(), 1u);
}

// The full recolour reads the whole text: it leaves the checkpoints made to
// the end, so the first question after a jump anywhere scans one interval,
// with the answers of the text forms.
TEST(TagScanCache, TheFullRecolourMakesTheCheckpoints) {
  std::mt19937 rng(5);
  MemorySurface s(RandomScanText(rng, 40 * K + 123));
  RecolorAll(s);
  const auto* cache = s.FindAttachment<TagScanCache>();
  ASSERT_NE(cache, nullptr);
  EXPECT_EQ(cache->CheckpointCount(), 41u);
  for (const Position at : {Position{0}, 3 * K + 1, 20 * K - 2, 40 * K + 123}) {
    s.SetSel(at, at);
    EXPECT_EQ(test::SurfaceFormsDiffer(s), "") << "caret " << at;
  }
}

// Short dense pieces between long stretches with quotes but no "<", space,
// "=" or "/": answers that reach back past several checkpoints.
std::string SparseScanText(std::mt19937& rng, std::size_t length) {
  static constexpr std::string_view kFiller = "aaaaaaaa\"'\r\n-!>"sv;
  std::string t;
  while (t.size() < length) {
    t += RandomScanText(rng, rng() % 8);
    const std::size_t run = rng() % (3 * K);
    for (std::size_t i = 0; i < run; ++i) t += kFiller[rng() % kFiller.size()];
  }
  t.resize(length);
  return t;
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
  s.ReplaceSel(" ", true);
  s.SetSel(-1, -1);
  EXPECT_EQ(FindStrayOpenBracket(s), 0);
  s.SetSel(5 * K, 5 * K);
  s.ReplaceSel("=", true);
  s.SetSel(-1, -1);
  EXPECT_TRUE(HasEqualsSinceSpace(s));
  EXPECT_EQ(FindTokenStart(s), 5 * K);
  EXPECT_EQ(test::SurfaceFormsDiffer(s), "");
}

// Random inserts and deletes anywhere in a text of many checkpoints; after
// each, every cached answer at random carets equals the one from the text.
TEST(TagScanCache, RandomEditsMatchTheTextForms) {
  std::mt19937 rng(11);
  for (const bool sparse : {false, true}) {
    auto piece = [&](std::size_t n) { return sparse ? SparseScanText(rng, n) : RandomScanText(rng, n); };
    MemorySurface s(piece(12 * K));
    for (int round = 0; round < 400; ++round) {
      const Position n = s.GetTextLength();
      const Position at = static_cast<Position>(rng() % (n + 1));
      switch (rng() % 8) {
        case 0:
        case 1:
        case 2:
          s.SetSel(at, at);
          s.ReplaceSel(RandomScanText(rng, 1 + rng() % 6), true);
          break;
        case 3:
          s.SetSel(at, at);
          s.ReplaceSel(piece(1 + rng() % (2 * K)), true);
          break;
        case 4:
        case 5:
          s.SetSel(at, std::min<Position>(n, at + 1 + static_cast<Position>(rng() % 64)));
          s.ReplaceSel("", true);
          break;
        default:
          if (s.CanUndo()) s.Undo();
          break;
      }
      for (int probe = 0; probe < 4; ++probe) {
        // Half the probes near the end, where typing happens.
        const Position len = s.GetTextLength();
        const Position c = probe % 2 ? static_cast<Position>(rng() % (len + 1))
                                     : std::max<Position>(0, len - static_cast<Position>(rng() % 16));
        s.SetSel(c, c);
        const std::string d = test::SurfaceFormsDiffer(s);
        ASSERT_TRUE(d.empty()) << d << "differ: sparse " << sparse << " round " << round << " caret " << c;
      }
    }
  }
}

}  // namespace
}  // namespace lumbrel
