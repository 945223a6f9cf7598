// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/html_text_file.h"

#include <gtest/gtest.h>

#include "editor/memory_surface.h"
#include "editor/text_archive.h"
#include "support/memory_archive.h"

namespace lumbrel {
namespace {

using test::MemoryArchive;
using namespace std::string_literals;

// The text is checked after the load and the saved bytes after the store, so a failing case shows
// which half went wrong.
struct RoundTrip {
  const char* name;
  std::string file;    // bytes on disk
  std::string text;    // the text after loading
  std::string saved;   // the bytes saving that text writes
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const RoundTrip& c, std::ostream* os) { *os << c.name; }

const RoundTrip kRoundTrips[] = {
    {"NoFinalLineEndGainsOne", "a\r\nb", "a\r\nb\r\n", "a\r\nb\r\n"},
    {"BareLfBecomesCrLf", "a\nb\n", "a\r\nb\r\n", "a\r\nb\r\n"},
    {"CrLfFileIsUnchanged", "<HTML>\r\n\r\n<BODY>\r\n", "<HTML>\r\n\r\n<BODY>\r\n", "<HTML>\r\n\r\n<BODY>\r\n"},
    {"EmptyFile", "", "", ""},
    {"OnlyCrLf", "\r\n", "\r\n", "\r\n"},
    {"OnlyLf", "\n", "\r\n", "\r\n"},
    {"Japanese", "日本語の<P>テスト\r\n終わり", "日本語の<P>テスト\r\n終わり\r\n", "日本語の<P>テスト\r\n終わり\r\n"},
    {"NulAndInvalidUtf8", "a\0b\xff\xfe\xc3\r\n\x80z"s, "a\0b\xff\xfe\xc3\r\n\x80z\r\n"s, "a\0b\xff\xfe\xc3\r\n\x80z\r\n"s},
    // A CR not before LF stays in the line; the text keeps it byte for byte.
    {"LoneCrStaysInLine", "a\rb\n", "a\rb\r\n", "a\rb\r\n"},
    {"CrCrLfKeepsFirstCr", "a\r\r\n", "a\r\r\n", "a\r\r\n"},
    {"CrAtEndOfFile", "a\r", "a\r\r\n", "a\r\r\n"},
};

class HtmlTextFileRoundTrip : public testing::TestWithParam<RoundTrip> {};

TEST_P(HtmlTextFileRoundTrip, LoadThenSave) {
  const RoundTrip& c = GetParam();
  // Starting with other text and the modified flag set proves that loading replaces the one and
  // clears the other.
  MemorySurface surface("previous text");
  surface.SetModify(true);

  MemoryArchive in = MemoryArchive::ForLoading(c.file);
  ASSERT_EQ(Serialize(surface, in), LoadResult::Loaded);
  EXPECT_EQ(surface.GetText(), c.text);
  EXPECT_FALSE(surface.GetModify());

  MemoryArchive out = MemoryArchive::ForStoring();
  Serialize(surface, out);
  EXPECT_EQ(out.Bytes(), c.saved);
  EXPECT_FALSE(surface.GetModify()) << "saving leaves the flag to the caller";
}

INSTANTIATE_TEST_SUITE_P(Cases, HtmlTextFileRoundTrip, testing::ValuesIn(kRoundTrips),
                         [](const auto& info) { return std::string(info.param.name); });

// A file in pieces gives the text reading it whole gives: through the text
// archive, and piece by piece with the size known first.
TEST_P(HtmlTextFileRoundTrip, PiecesLoadAsTheWholeFile) {
  const RoundTrip& c = GetParam();
  for (const std::string& file : {c.file, c.file + "\n" + c.file + "\r\n\r\n" + c.file}) {
    MemorySurface whole;
    MemoryArchive in = MemoryArchive::ForLoading(file);
    ASSERT_EQ(LoadText(whole, in), LoadResult::Loaded);
    // A saved text is read back as it was exactly when this says so.
    EXPECT_EQ(LoadsAsItIs(file), whole.TextView() == file) << ::testing::PrintToString(file);
    for (std::size_t pieceBytes : {1, 2, 3, 8, 40}) {
      SCOPED_TRACE(::testing::PrintToString(file) + " in pieces of " + std::to_string(pieceBytes));
      TextPieces pieces(pieceBytes);
      for (char ch : file) pieces.Append(std::string_view(&ch, 1));
      EXPECT_EQ(LoadedSize(pieces), whole.TextView().size());
      std::string given;
      for (const std::string& p : pieces.Pieces()) given += WithCrLf(p);
      EXPECT_EQ(given, whole.TextView());

      MemorySurface read("previous text");
      TextLoadArchive lines(std::move(pieces));
      ASSERT_EQ(LoadText(read, lines), LoadResult::Loaded);
      EXPECT_EQ(read.TextView(), whole.TextView());
    }
  }
}

TEST(HtmlTextFile, LineLongerThanSaveBufferIsWrittenWhole) {
  const std::string line(70000, 'x');
  // The text goes in through the constructor, not through a load, so its last line has no end, and
  // saving must not add one.
  MemorySurface surface(line + "\r\n" + line);
  MemoryArchive out = MemoryArchive::ForStoring();
  SaveText(surface, out);
  EXPECT_EQ(out.Bytes(), line + "\r\n" + line);
}

TEST(HtmlTextFile, TextOverTheLimitIsRefusedAndNothingChanges) {
  struct Case {
    std::string file;
    LoadResult result;
  };
  // Limit 10: "12345678" plus its CR LF is exactly 10 bytes.
  const Case cases[] = {
      {"12345678\n", LoadResult::Loaded},
      {"12345678", LoadResult::Loaded},
      {"123456789\n", LoadResult::TooLarge},
      // Fits on disk (10 bytes) but not once each LF gains its CR.
      {"12\n34\n56\n7\n", LoadResult::TooLarge},
  };
  for (const Case& c : cases) {
    MemorySurface surface("old");
    surface.SetModify(true);
    // The limit counts bytes after conversion: "123456789\n" is 10 bytes on disk but 11 as text,
    // so it is refused.
    surface.SetTextLimit(10);
    MemoryArchive in = MemoryArchive::ForLoading(c.file);
    EXPECT_EQ(LoadText(surface, in), c.result) << c.file;
    if (c.result == LoadResult::Loaded) continue;
    EXPECT_EQ(surface.GetText(), "old") << c.file;
    EXPECT_TRUE(surface.GetModify()) << c.file;
  }
}

TEST(HtmlTextFile, ReadFailurePartWayLeavesTheTextAlone) {
  MemorySurface surface("old");
  MemoryArchive in = MemoryArchive::ForLoading("a\nb\nc\n");
  in.FailAfter(2);
  // The file has begun to arrive when the read fails, yet no part of it may show up in the
  // surface.
  EXPECT_EQ(LoadText(surface, in), LoadResult::ReadFailed);
  EXPECT_EQ(surface.GetText(), "old");
}

}  // namespace
}  // namespace lumbrel
