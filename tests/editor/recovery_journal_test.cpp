// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/recovery_journal.h"

#include <gtest/gtest.h>
#include <random>

namespace lumbrel {
namespace {

JournalEntry Entry(std::string path, std::string title, std::string text, std::int64_t anchor, std::int64_t caret) {
  JournalEntry e;
  e.writtenAtMs = 1790000000123;
  e.anchor = anchor;
  e.caret = caret;
  e.path = std::move(path);
  e.title = std::move(title);
  e.text = std::move(text);
  return e;
}

TEST(RecoveryJournal, RoundTripsEveryField) {
  std::string binary;
  for (int i = 0; i < 256; ++i) binary.push_back(static_cast<char>(i));
  std::mt19937 rng(7);
  std::string large(3 << 20, '\0');
  for (char& c : large) c = static_cast<char>(rng());
  const JournalEntry cases[] = {
      Entry("/home/u/page.html", "page.html", "<P>abc</P>\r\n", 3, 7),
      Entry("", "無題1", "", 0, 0),
      Entry("/home/u/文書 ﾌｧｲﾙ.html", "文書 ﾌｧｲﾙ.html", "日本語\r\n\r\n", 9, 2),
      Entry("/tmp/a\nb.html", "a\nb.html", binary, 255, 0),
      Entry("/tmp/big.html", "big.html", large, 1 << 20, 3 << 20),
  };
  for (const JournalEntry& e : cases) {
    const std::optional<JournalEntry> back = DecodeJournal(EncodeJournal(e));
    ASSERT_TRUE(back) << e.title;
    EXPECT_TRUE(*back == e) << e.title;
  }
}

TEST(RecoveryJournal, TornOrDamagedJournalsAreRefused) {
  const std::string good = EncodeJournal(Entry("/home/u/p.html", "p.html", "<BODY>\r\nあいう\r\n", 4, 4));
  ASSERT_TRUE(DecodeJournal(good));
  // Cut short anywhere, as a write stopped by a crash leaves it.
  for (std::size_t n = 0; n < good.size(); ++n) EXPECT_FALSE(DecodeJournal(good.substr(0, n))) << "cut to " << n;
  // Any one byte changed, and bytes left over from a longer journal.
  for (std::size_t at = 0; at < good.size(); ++at)
    for (int bit = 0; bit < 8; ++bit) {
      std::string bad = good;
      bad[at] = static_cast<char>(bad[at] ^ (1 << bit));
      EXPECT_FALSE(DecodeJournal(bad)) << "byte " << at << " bit " << bit;
    }
  EXPECT_FALSE(DecodeJournal(good + "x"));
  EXPECT_FALSE(DecodeJournal(good + good));
  EXPECT_FALSE(DecodeJournal(std::string(good.size(), '\0')));
}

TEST(RecoveryJournal, ChecksumIsTheStandardCrc32) {
  EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
  EXPECT_EQ(Crc32(""), 0u);
  // Fed in pieces of every alignment, the same as at once.
  const std::string text = "The quick brown fox jumps over the lazy dog, twice over: 0123456789";
  for (std::size_t split = 0; split <= text.size(); ++split)
    EXPECT_EQ(Crc32(text.substr(split), Crc32(text.substr(0, split))), Crc32(text)) << split;
  EXPECT_EQ(Crc32("The quick brown fox jumps over the lazy dog"), 0x414FA339u);
}

}  // namespace
}  // namespace lumbrel
