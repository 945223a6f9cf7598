// SPDX-License-Identifier: GPL-3.0-or-later
#include "insert/line_tags.h"

#include <gtest/gtest.h>

#include "editor/memory_surface.h"
#include "support/keystroke_cases.h"

namespace lumbrel {
namespace {

// Runs the BR and P line commands on a memory surface and compares text, caret and selection in
// marked form. Outside a tag the line replaces the selection and the caret ends up behind it;
// inside an open tag both text and selection stay as they were. The table test tells these
// outcomes apart by comparing the text before and after, then checks styles over the matching
// range.
struct LineTagCase {
  const char* name;
  const char* start;     // marked text
  bool paragraph;        // P instead of BR
  const char* expected;  // marked text after the command
};

// googletest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes.
void PrintTo(const LineTagCase& c, std::ostream* os) { *os << c.name; }

class LineTagTable : public ::testing::TestWithParam<LineTagCase> {};

TEST_P(LineTagTable, InsertsOutsideTagsOnly) {
  const LineTagCase& c = GetParam();
  const test::MarkedText start = test::ParseMarked(c.start);
  MemorySurface s(start.text);
  s.SetSel(start.sel.start, start.sel.end);
  const std::string before = s.GetText();
  if (c.paragraph)
    OnInsertP(s);
  else
    OnInsertBr(s);
  EXPECT_EQ(test::FormatMarked(s.GetText(), s.GetSel()), c.expected);
  EXPECT_TRUE(s.messages.empty());
  // Whatever was inserted or stayed selected is blue bold, and so is what is
  // typed next at a caret.
  const Selection sel = s.GetSel();
  if (sel.start == sel.end) {
    EXPECT_EQ(s.GetInsertionStyle(), STYLE_TAG);
  }
  const std::string_view line = c.paragraph ? kPLineText : kBrLineText;
  // An insertion is measured back from the caret: "x[abc]y" with BR ends with the caret at 7, the
  // line is six bytes, so the check starts at 1. A refused command at a caret gives an empty
  // range.
  const Position from = s.GetText() == before ? sel.start : sel.end - static_cast<Position>(line.size());
  for (Position p = from; p < sel.end; ++p) EXPECT_EQ(s.GetStyleAt(p), STYLE_TAG) << "at " << p;
}

const LineTagCase kLineTagCases[] = {
    {"EmptyDocument", "|", false, "<BR>\r\n|"},
    {"PlainText", "ab|cd", true, "ab<P>\r\n|cd"},
    {"ReplacesSelection", "x[abc]y", false, "x<BR>\r\n|y"},
    {"InsideComment", "<!-- a| -->", false, "<!-- a<BR>\r\n| -->"},
    {"Overclosed", "a>b|", true, "a>b<P>\r\n|"},
    {"AfterClosedTag", "<B>|", false, "<B><BR>\r\n|"},
    {"InsideOpenTag", "<A HREF|", false, "<A HREF|"},
    {"InsideOpenTagKeepsSelection", "<A [HREF]", true, "<A [HREF]"},
    {"MultibyteBefore", "日本|", true, "日本<P>\r\n|"},
};

// The case names become part of the test names, so they must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, LineTagTable, ::testing::ValuesIn(kLineTagCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LineTags, InsertionIsOneUndoableStep) {
  MemorySurface s("xabcy");
  s.SetSel(1, 4);
  OnInsertBr(s);
  ASSERT_EQ(s.GetText(), "x<BR>\r\ny");
  ASSERT_TRUE(s.CanUndo());
  s.Undo();
  EXPECT_EQ(s.GetText(), "xabcy");
}

}  // namespace
}  // namespace lumbrel
