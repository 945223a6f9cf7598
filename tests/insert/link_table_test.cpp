// SPDX-License-Identifier: GPL-3.0-or-later
#include "insert/link_table.h"

#include <gtest/gtest.h>

#include "editor/memory_surface.h"
#include "support/keystroke_cases.h"

namespace lumbrel {
namespace {

// Checks the text of link elements and table templates, the parsing and range check of the table
// dialog's input, and the insertion of both elements into an editor surface. The builders and
// checks are plain functions tested from tables of input and expected output. The insertion test
// at the end goes through a memory surface and looks at caret, styles and undo.
TEST(BuildLinkElement, Table) {
  struct Case {
    const char* target;
    const char* selection;
    const char* expected;
  } cases[] = {
      {"x.html", "abc", "<A HREF=\"x.html\">abc</A>"},
      {"x.html", "", "<A HREF=\"x.html\"></A>"},
      {"", "abc", "<A HREF=\"\">abc</A>"},
      {" a\"b ", "日本", "<A HREF=\" a\"b \">日本</A>"},
  };
  for (const Case& c : cases) EXPECT_EQ(BuildLinkElement(c.target, c.selection), c.expected) << c.target;
}

// Cuts at each CR LF and keeps the rest as a last line even when it is empty, so "a\r\n" gives "a"
// and "".
std::vector<std::string> SplitLines(const std::string& t) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t at; (at = t.find("\r\n", from)) != std::string::npos; from = at + 2)
    lines.push_back(t.substr(from, at - from));
  lines.push_back(t.substr(from));
  return lines;
}

TEST(BuildTableTemplate, TwoRowsThreeColumns) {
  // The end of one row and the start of the next share a line, which makes eleven lines here and
  // not twelve.
  const std::vector<std::string> expected = {
      "<TABLE>",        "<TR>",           "\t<TD></TD>", "\t<TD></TD>", "\t<TD></TD>", "</TR><TR>",
      "\t<TD></TD>",    "\t<TD></TD>",    "\t<TD></TD>", "</TR>",       "</TABLE>",
  };
  EXPECT_EQ(SplitLines(BuildTableTemplate(2, 3)), expected);
}

TEST(BuildTableTemplate, OneByOne) {
  EXPECT_EQ(BuildTableTemplate(1, 1), "<TABLE>\r\n<TR>\r\n\t<TD></TD>\r\n</TR>\r\n</TABLE>");
}

TEST(BuildTableTemplate, SizeFollowsRowsAndColumns) {
  for (auto [rows, columns] : {std::pair{1, 99}, {99, 1}, {7, 4}, {99, 99}}) {
    const std::string t = BuildTableTemplate(rows, columns);
    // The outer tags and their two line breaks take 7 + 2 + 2 + 8 = 19 bytes. A row adds 11 for
    // its own tags and one break, and 12 for each cell with its tab and break, so 1x1 gives 19 +
    // 23 = 42.
    EXPECT_EQ(t.size(), 19u + rows * (11u + 12u * columns)) << rows << "x" << columns;
    // One more than the number of line breaks: two around the rows, and one per cell plus one in
    // each row. 2x3 gives 3 + 2 * 4 = 11.
    EXPECT_EQ(SplitLines(t).size(), 3u + rows * (columns + 1u)) << rows << "x" << columns;
  }
  EXPECT_EQ(BuildTableTemplate(99, 99).size(), 118720u);
}

TEST(ParseDialogInt, FrameworkRules) {
  struct Case {
    const char* text;
    // Empty means the text is not an integer, which CheckTableDlg reports with a different message
    // from a number out of range. Leading zeros stay decimal, and zero is taken only without a
    // sign.
    std::optional<long long> value;
  } cases[] = {
      {"0", 0},          {"7", 7},           {"099", 99},         {" \t12\t ", 12},
      {"+5", 5},         {"-3", -3},         {"-0", std::nullopt}, {"+0", std::nullopt},
      {"", std::nullopt}, {"  ", std::nullopt}, {"abc", std::nullopt}, {"12a", std::nullopt},
      {"1 2", std::nullopt}, {"+", std::nullopt}, {"１２", std::nullopt},  // full-width digits
      {"99999999999999999999", 1LL << 40},   // clamped, so it is out of any range, not a non-number
  };
  for (const Case& c : cases) EXPECT_EQ(ParseDialogInt(c.text), c.value) << "'" << c.text << "'";
}

TEST(CheckTableDlg, ColumnsFirstThenRows) {
  const std::string range = "1から99までの整数を入力してください。";
  const std::string notInt = "整数を入力してください。";
  struct Case {
    const char* columns;
    const char* rows;
    // Only the first failure is reported, so "0" and "0" names the columns although the rows are
    // out of range too.
    int failingField;  // -1: accepted
    std::string message;
  } cases[] = {
      {"0", "0", TF_COLUMNS, range},   // the initial values
      {"x", "0", TF_COLUMNS, notInt},
      {"3", "0", TF_ROWS, range},
      {"3", "x", TF_ROWS, notInt},
      {"100", "2", TF_COLUMNS, range},
      {"3", "-1", TF_ROWS, range},
      {"", "2", TF_COLUMNS, notInt},
      {"3", "2", -1, ""},
      {" 99", "1 ", -1, ""},
  };
  for (const Case& c : cases) {
    const TableDlgCheck r = CheckTableDlg(c.columns, c.rows);
    // Exactly one of values and error is set, and each branch checks that the other is empty.
    if (c.failingField < 0) {
      ASSERT_TRUE(r.values.has_value()) << c.columns << "/" << c.rows;
      EXPECT_FALSE(r.error.has_value());
      // std::stoi skips leading blanks and stops at trailing ones, so it can supply the expected
      // 99 for " 99".
      EXPECT_EQ(r.values->columns, std::stoi(c.columns));
      EXPECT_EQ(r.values->rows, std::stoi(c.rows));
    } else {
      ASSERT_TRUE(r.error.has_value()) << c.columns << "/" << c.rows;
      EXPECT_FALSE(r.values.has_value());
      EXPECT_EQ(r.error->field, c.failingField) << c.columns << "/" << c.rows;
      EXPECT_EQ(r.error->message, c.message) << c.columns << "/" << c.rows;
    }
  }
}

TEST(InsertTemplates, ReplaceSelectionUndoablyAndRecolour) {
  struct Case {
    const char* name;
    const char* start;
    bool table;
    const char* expected;
    // Null leaves the styles unchecked for that case.
    const char* styled;
  } cases[] = {
      {"LinkWrapsSelection", "x[abc]y", false, "x<A HREF=\"t.html\">abc</A>|y",
       "{TEXT}x{TAG}<A HREF={VALUE}\"t.html\"{TAG}>{TEXT}abc{TAG}</A>{TEXT}y"},
      {"LinkInsideTag", "<B |>", false, "<B <A HREF=\"t.html\"></A>|>", nullptr},
      {"TableDropsSelection", "[old]", true, "<TABLE>\r\n<TR>\r\n\t<TD></TD>\r\n</TR>\r\n</TABLE>|",
       "{TAG}<TABLE>{TEXT}\r\n{TAG}<TR>{TEXT}\r\n\t{TAG}<TD></TD>{TEXT}\r\n{TAG}</TR>{TEXT}\r\n{TAG}</TABLE>"},
  };
  for (const auto& c : cases) {
    const test::MarkedText start = test::ParseMarked(c.start);
    MemorySurface s(start.text);
    s.SetSel(start.sel.start, start.sel.end);
    if (c.table)
      InsertTableTemplate(s, 1, 1);
    else
      InsertLinkElement(s, "t.html");
    EXPECT_EQ(test::FormatMarked(s.GetText(), s.GetSel()), c.expected) << c.name;
    if (c.styled) {
      EXPECT_EQ(test::StyledForm(s), c.styled) << c.name;
    }
    // One undo must restore the whole starting text, including a selection that the table
    // replaced.
    s.Undo();
    EXPECT_EQ(s.GetText(), start.text) << c.name;
  }
}

}  // namespace
}  // namespace lumbrel
