// SPDX-License-Identifier: GPL-3.0-or-later
#include "assist/word_lists.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <fstream>

#include "support/temp_dir.h"

namespace lumbrel {
namespace {

using namespace std::string_literals;  // "..."s keeps NUL bytes

// A table of byte strings pins down how SplitWordList cuts a file into entries, and a fixture then
// runs LoadWordList on real files in a temporary directory. CR ends an entry and takes the
// following byte with it, and a NUL met anywhere else ends the file. The loading tests look at
// both the list and the collected messages, because a missing file and an empty one give the same
// empty list and differ only in the message.
struct SplitCase {
  const char* name;
  std::string bytes;
  WordList entries;
};

// GoogleTest calls this for the parameter, so a failure shows the case name instead of a dump of
// the object.
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class SplitWordListTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitWordListTest, GivesTheEntries) {
  EXPECT_EQ(SplitWordList(GetParam().bytes), GetParam().entries);
}

// In "AB\rXYZ" the CR is at 2 and reading resumes at 4, so X is dropped and "YZ" remains. In
// "A\r\0B" the NUL is the skipped byte, so it does not end the file. Cases with a NUL need the s
// suffix, as a plain literal would be cut there.
INSTANTIATE_TEST_SUITE_P(
    Lines, SplitWordListTest,
    testing::Values(
        SplitCase{"CrLfAfterEachLine", "A\r\nB\r\n", {"A", "B"}},
        SplitCase{"NoFinalLineEnd", "A\r\nB", {"A", "B"}},
        SplitCase{"EmptyLineInside", "A\r\n\r\nB", {"A", "", "B"}},
        SplitCase{"ByteAfterCrIsSkipped", "A\rB\r\n", {"A", ""}},
        SplitCase{"ByteAfterCrSkippedMidLine", "AB\rXYZ", {"AB", "YZ"}},
        SplitCase{"LfAloneEndsNoLine", "A\nB\nC\n", {"A\nB\nC\n"}},
        SplitCase{"LoneCrAtEnd", "A\r", {"A"}},
        SplitCase{"OnlyCrLf", "\r\n", {""}},
        SplitCase{"TwoCrLfs", "\r\n\r\n", {"", ""}},
        SplitCase{"Empty", "", {}},
        SplitCase{"NulEndsTheFile", "A\r\nB\0C\r\nD"s, {"A", "B"}},
        SplitCase{"NulAtLineStart", "A\r\n\0B"s, {"A"}},
        SplitCase{"NulRightAfterCrIsSkippedToo", "A\r\0B"s, {"A", "B"}},
        SplitCase{"TabsAndUtf8KeptAsBytes", "TABLE\tテーブル\r\n", {"TABLE\tテーブル"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The line is 1,048,576 bytes long, and the short entry after it shows that reading goes on at the
// right place.
TEST(SplitWordListTest, TakesAVeryLongLineWhole) {
  const std::string line(1 << 20, 'x');
  const WordList entries = SplitWordList(line + "\r\nB");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0], line);
  EXPECT_EQ(entries[1], "B");
}

class LoadWordListTest : public testing::Test {
 protected:
  void Load(const std::string& dir, const std::string& name) {
    LoadWordList(dir, name, list, [this](const std::string& m) { messages.push_back(m); });
  }
  test::TempDir dir;
  // Starts with an entry so that the tests expecting an empty list prove that loading clears the
  // old content.
  WordList list{"left over"};
  std::vector<std::string> messages;
};

TEST_F(LoadWordListTest, ReadsTheFileFromTheDirectory) {
  dir.Write("tag.dat", "BODY\t本文\r\nBR\t改行\r\n");
  Load(dir.Prefix(), "tag.dat");
  EXPECT_EQ(list, (WordList{"BODY\t本文", "BR\t改行"}));
  EXPECT_TRUE(messages.empty());
}

TEST_F(LoadWordListTest, MissingFileShowsItsNameAndLeavesTheListEmpty) {
  Load(dir.Prefix(), "param.dat");
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(messages, std::vector<std::string>{"param.datがありません。"});
}

TEST_F(LoadWordListTest, EmptyFileGivesAnEmptyListAndNoMessage) {
  dir.Write("tag.dat", "");
  Load(dir.Prefix(), "tag.dat");
  EXPECT_TRUE(list.empty());
  EXPECT_TRUE(messages.empty());
}

// What is not a regular file counts as missing; a FIFO is not waited on.
TEST_F(LoadWordListTest, ANonRegularFileOfThatNameCountsAsMissing) {
  const struct {
    const char* name;
    // Returns whether the entry was created, so a failed setup stops the test instead of passing
    // as a missing file.
    std::function<bool(const std::filesystem::path&)> make;
  } kinds[] = {
      {"directory", [](const auto& p) { return std::filesystem::create_directory(p); }},
      {"FIFO", [](const auto& p) { return ::mkfifo(p.c_str(), 0600) == 0; }},
  };
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.name);
    // Both kinds use the name tag.dat, so each needs a directory of its own.
    test::TempDir here;
    ASSERT_TRUE(kind.make(here.Path() / "tag.dat"));
    // The previous kind leaves the list empty and a message behind; without this reset the second
    // pass could succeed on old results.
    list = {"left over"};
    messages.clear();
    Load(here.Prefix(), "tag.dat");
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(messages, std::vector<std::string>{"tag.datがありません。"});
  }
}

TEST_F(LoadWordListTest, DirectoryPathOfAnyLength) {
  std::filesystem::path deep = dir.Path();
  // Six names of 60 letters, each with a slash, add 366 characters to the path, while each single
  // name stays within the usual 255-byte limit.
  for (int i = 0; i < 6; ++i) deep /= std::string(60, static_cast<char>('a' + i));
  std::filesystem::create_directories(deep);
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before Load reads it.
  std::ofstream(deep / "tag.dat", std::ios::binary) << "P\r\n";
  Load(deep.string() + "/", "tag.dat");
  EXPECT_EQ(list, WordList{"P"});
  EXPECT_TRUE(messages.empty());
}

}  // namespace
}  // namespace lumbrel
