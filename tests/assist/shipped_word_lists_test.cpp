// SPDX-License-Identifier: GPL-3.0-or-later
// The word lists the program ships, checked where they are kept and where
// the build puts them beside the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>

#include "assist/completion_list.h"
#include "assist/word_lists.h"

namespace lumbrel {
namespace {

// Each test runs once for each Place, and SetUp builds a new completion list from that directory,
// with its messages collected in a vector. One test reads the raw bytes from disk, some look at
// the loaded lines through TagList and ParamList, and others fill the popup and compare its rows
// with those lines. A fill has to come before rows or the selection are read. File names are
// appended to dir as plain text, so dir must end with a separator.
struct Place {
  const char* name;
  std::string dir;
  friend void PrintTo(const Place& p, std::ostream* os) { *os << p.name << " " << p.dir; }
};

// Binary mode keeps CR and LF as stored. A file that cannot be opened gives an empty string, which
// the caller has to check for.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Without a TAB, find gives npos and substr returns the whole line, so a bare name is its own
// name.
std::string NameOf(const std::string& line) { return line.substr(0, line.find('\t')); }

// Changes ASCII letters only and ignores the locale, so the bytes of multibyte text pass through
// unaltered.
std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

class ShippedWordListsTest : public testing::TestWithParam<Place> {
 protected:
  void SetUp() override {
    popup = std::make_unique<CCompletionListDlg>(
        GetParam().dir, [this](const std::string& m) { messages.push_back(m); });
  }
  std::unique_ptr<CCompletionListDlg> popup;
  std::vector<std::string> messages;
};

TEST_P(ShippedWordListsTest, BothFilesAreThereAndNotEmpty) {
  EXPECT_TRUE(messages.empty()) << testing::PrintToString(messages);
  // An empty file brings no message, so the lists themselves must be checked as well.
  EXPECT_FALSE(popup->TagList().empty());
  EXPECT_FALSE(popup->ParamList().empty());
}

// SplitWordList ends an entry at CR and skips the next byte whatever it is, while LF alone ends
// nothing. A lone CR would therefore eat a letter of the next line, and a lone LF would join two
// lines into one entry.
TEST_P(ShippedWordListsTest, EveryLineEndsWithCrLf) {
  for (const char* file : {"tag.dat", "param.dat"}) {
    const std::string bytes = ReadBytes(GetParam().dir + file);
    ASSERT_FALSE(bytes.empty()) << file;
    // The splitter stops at a NUL, so the lines after one would be lost.
    EXPECT_EQ(bytes.find('\0'), std::string::npos) << file;
    EXPECT_TRUE(bytes.ends_with("\r\n")) << file;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      if (bytes[i] == '\r') {
        // If CR is the last byte, i + 1 equals size(), where std::string yields a NUL; the check
        // then fails without reading out of bounds.
        EXPECT_EQ(bytes[i + 1], '\n') << file << " at byte " << i;
      }
      if (bytes[i] == '\n') {
        EXPECT_EQ(i > 0 ? bytes[i - 1] : 0, '\r') << file << " at byte " << i;
      }
    }
  }
}

TEST_P(ShippedWordListsTest, TagNamesAreUpperCaseAndDescribed) {
  std::set<std::string> seen;
  for (const std::string& line : popup->TagList()) {
    const std::string name = NameOf(line);
    ASSERT_FALSE(name.empty()) << "empty tag line";
    EXPECT_EQ(name, Upper(name));
    EXPECT_NE(line.find('\t'), std::string::npos) << name << " has no description";
    // The second member is false when the name was already in the set, so a duplicate fails at its
    // second appearance.
    EXPECT_TRUE(seen.insert(name).second) << name << " twice";
  }
  for (const char* tag : {"A", "BODY", "BR", "FONT", "IMG", "P", "TABLE", "TD", "TR", "HTML",
                          "HEAD", "TITLE", "DIV", "SPAN", "SECTION", "VIDEO"})
    EXPECT_TRUE(seen.count(tag)) << tag << " missing";
}

TEST_P(ShippedWordListsTest, TagRowZeroIsTheCommentAndTypingItSelectsIt) {
  popup->FillTags();
  ASSERT_GT(popup->GetCount(), 1);
  EXPECT_EQ(popup->GetSelectedName(), "!--");
  // Leaves row 0 first; otherwise the next check would pass even if the prefix search did nothing.
  popup->MoveSelectionDown();
  popup->SelectByPrefix("!--");
  EXPECT_EQ(popup->GetCurSel(), 0);
  popup->SelectByPrefix("TABLE");
  EXPECT_EQ(popup->GetSelectedName(), "TABLE");
}

TEST_P(ShippedWordListsTest, RowZeroIsAPrefixOfNoOtherRow) {
  // The prefix search tries row 0 last, so a row it prefixes would win over it.
  for (auto fill : {&CCompletionListDlg::FillTags, &CCompletionListDlg::FillAttributes}) {
    (popup.get()->*fill)();
    ASSERT_GT(popup->GetCount(), 1);
    // Relies on a fill leaving row 0 selected. Both sides are upper-cased, so the comparison
    // ignores ASCII case: a first row "a" would clash with "ALT".
    const std::string first = Upper(popup->GetSelectedName());
    for (int row = 1; row < popup->GetCount(); ++row)
      EXPECT_FALSE(Upper(popup->GetRowText(row)).starts_with(first))
          << "\"" << first << "\" prefixes row " << row << " \"" << popup->GetRowText(row) << "\"";
  }
}

TEST_P(ShippedWordListsTest, ParamFileIsInTheListsOwnOrder) {
  const WordList& lines = popup->ParamList();
  popup->FillAttributes();
  // Equal counts keep lines[row] in range for the whole loop.
  ASSERT_EQ(popup->GetCount(), static_cast<int>(lines.size()));
  std::set<std::string> seen;
  for (int row = 0; row < popup->GetCount(); ++row) {
    const std::string name = NameOf(lines[row]);
    EXPECT_FALSE(name.empty()) << "line " << row;
    EXPECT_EQ(name, Upper(name));
    EXPECT_TRUE(seen.insert(Upper(name)).second) << name << " twice";
    EXPECT_EQ(popup->GetRowText(row), name) << "row " << row << " is not line " << row;
    if (row > 0) {
      // Comparing neighbours is enough to check the order of the whole file; row 0 has no
      // predecessor.
      EXPECT_TRUE(ListRowLess(NameOf(lines[row - 1]), name)) << name;
    }
  }
}

TEST_P(ShippedWordListsTest, ValueKindOfEveryRowIsItsOwnLinesMarker) {
  popup->FillAttributes();
  const std::vector<std::string> rows = popup->Rows();  // GetValueKind may refill the list
  const WordList& lines = popup->ParamList();
  for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
    const std::string& line = lines.at(row);
    // Stops unless the row and the line have the same name, since the marker below must come from
    // the row's own line.
    ASSERT_EQ(NameOf(line), rows[row]);
    const std::size_t tab = line.find('\t');
    ASSERT_NE(tab, std::string::npos) << line;
    // The marker is the byte right after the TAB. For "ALT\t" the TAB is at 3 and the size is 4,
    // so 4 < 4 fails before a missing marker is read.
    ASSERT_LT(tab + 1, line.size()) << rows[row] << " has no marker";
    const char marker = line[tab + 1];
    const ValueKind expected = marker == '#' ? VK_COLOR : marker == '*' ? VK_FILES : VK_PLAIN;
    EXPECT_EQ(popup->GetValueKind(row), expected) << rows[row];
  }
  EXPECT_EQ(popup->GetValueKind(0), VK_PLAIN) << "row 0 must take a plain value";
}

TEST_P(ShippedWordListsTest, KnownAttributesCarryTheirMarkers) {
  popup->FillAttributes();
  const std::vector<std::string> rows = popup->Rows();
  // A name that is not in the list gives an empty optional, which equals none of the expected
  // kinds, so a missing attribute fails too. The position in the copied rows serves as the row
  // number.
  const auto kindOf = [&](const std::string& name) {
    const auto it = std::find(rows.begin(), rows.end(), name);
    return it == rows.end() ? std::optional<ValueKind>()
                            : std::optional<ValueKind>(popup->GetValueKind(
                                  static_cast<int>(it - rows.begin())));
  };
  for (const char* name : {"BGCOLOR", "COLOR", "TEXT", "LINK", "ALINK", "VLINK"})
    EXPECT_EQ(kindOf(name), std::optional(VK_COLOR)) << name;
  for (const char* name : {"HREF", "SRC", "BACKGROUND", "ACTION", "CITE", "DATA", "POSTER",
                           "FORMACTION"})
    EXPECT_EQ(kindOf(name), std::optional(VK_FILES)) << name;
  for (const char* name : {"ALT", "CLASS", "ID", "NAME", "WIDTH", "TYPE", "VALUE"})
    EXPECT_EQ(kindOf(name), std::optional(VK_PLAIN)) << name;
}

// The name becomes part of the test name, so it may hold only letters, digits and underscores.
// ProgramDirectory() is passed as it is and must already end with a separator.
INSTANTIATE_TEST_SUITE_P(Places, ShippedWordListsTest,
                         testing::Values(Place{"Source", LUMBREL_DATA_DIR "/"},
                                         Place{"BesideTheProgram", ProgramDirectory()}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lumbrel
