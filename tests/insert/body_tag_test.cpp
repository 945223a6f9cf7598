// SPDX-License-Identifier: GPL-3.0-or-later
#include "insert/body_tag.h"

#include <gtest/gtest.h>

#include "editor/memory_surface.h"
#include "support/keystroke_cases.h"

namespace lumbrel {
namespace {

// Checks three steps of inserting a BODY element: building its text, finding a value that is too
// long, and replacing the selection in an editor surface. The builder and the length check work on
// plain values, while the insertion test compares the marked text, the styles and the text after
// undo. Values go by index, so a value's place in the list decides which attribute it becomes.
struct BodyCase {
  const char* name;
  BodyTagValues values;  // TEXT, LINK, ALINK, VLINK, BGCOLOR, BACKGROUND
  const char* selection;
  const char* expected;
};

const BodyCase kBodyCases[] = {
    {"AllEmpty", {}, "abc", "<BODY>\r\nabc\r\n</BODY>"},
    {"NothingSelected", {}, "", "<BODY>\r\n\r\n</BODY>"},
    {"TextAndBgcolor",
     {"#000000", "", "", "", "#FFFFFF", ""},
     "abc",
     "<BODY TEXT=\"#000000\" BGCOLOR=\"#FFFFFF\">\r\nabc\r\n</BODY>"},
    {"AllSixInFixedOrder",
     {"#000001", "#000002", "#000003", "#000004", "#000005", "bg.png"},
     "",
     "<BODY TEXT=\"#000001\" LINK=\"#000002\" ALINK=\"#000003\" VLINK=\"#000004\" BGCOLOR=\"#000005\" "
     "BACKGROUND=\"bg.png\">\r\n\r\n</BODY>"},
    {"SpaceIsAValue", {"", " ", "", "", "", ""}, "", "<BODY LINK=\" \">\r\n\r\n</BODY>"},
    {"QuoteGoesInUnchanged", {"", "", "", "", "", "a\"b"}, "", "<BODY BACKGROUND=\"a\"b\">\r\n\r\n</BODY>"},
    {"SeveralLinesSelected", {}, "a\r\nb\r\n", "<BODY>\r\na\r\nb\r\n\r\n</BODY>"},
};

TEST(BuildBodyElement, Table) {
  for (const BodyCase& c : kBodyCases)
    EXPECT_EQ(BuildBodyElement(c.values, c.selection), c.expected) << c.name;
}

TEST(FindOverlongBodyField, OnlyTheFourLimitedFieldsCount) {
  // One character over the limit of seven. The limit counts characters and not bytes: seven kana
  // pass although they take 21 bytes, and eight fail.
  const std::string eight = "#1234567";
  struct Case {
    int field;
    std::string value;
    std::optional<int> overlong;
  } cases[] = {
      {0, eight, 0},           {1, eight, 1},         {2, eight, std::nullopt}, {3, eight, 3},
      {4, eight, 4},           {5, eight, std::nullopt}, {0, "#123456", std::nullopt},
      {0, "あいうえおかき", std::nullopt},  // seven characters, 21 bytes
      {4, "あいうえおかきく", 4},
  };
  for (const Case& c : cases) {
    BodyTagValues v;
    v[c.field] = c.value;
    EXPECT_EQ(FindOverlongBodyField(v), c.overlong) << c.field << " " << c.value;
  }
  // The first in exchange order is reported.
  BodyTagValues both;
  // Index 3 is set before index 1, so the answer 1 has to come from the field order and not from
  // the order of assignment.
  both[3] = eight;
  both[1] = eight;
  EXPECT_EQ(FindOverlongBodyField(both), 1);
}

TEST(InsertBodyElement, WrapsSelectionAndRecolours) {
  MemorySurface s("x\r\nab\r\ny");
  // Positions are byte offsets: x, CR and LF take 0 to 2, so 3 to 5 covers "ab".
  s.SetSel(3, 5);
  BodyTagValues v;
  v[4] = "#FFFFFF";
  InsertBodyElement(s, v);
  EXPECT_EQ(test::FormatMarked(s.GetText(), s.GetSel()),
            "x\r\n<BODY BGCOLOR=\"#FFFFFF\">\r\nab\r\n</BODY>|\r\ny");
  EXPECT_EQ(test::StyledForm(s),
            "{TEXT}x\r\n{TAG}<BODY BGCOLOR={VALUE}\"#FFFFFF\"{TAG}>{TEXT}\r\nab\r\n{TAG}</BODY>{TEXT}\r\ny");
  // A single undo has to bring back the replaced selection as well as remove both tags.
  s.Undo();
  EXPECT_EQ(s.GetText(), "x\r\nab\r\ny");
}

}  // namespace
}  // namespace lumbrel
