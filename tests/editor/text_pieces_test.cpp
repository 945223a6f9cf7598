// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/text_pieces.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace lumbrel {
namespace {

// Hands text over in slices of handedIn bytes, the last one shorter if need be, and returns copies
// of the pieces, so results outlive the TextPieces they came from. handedIn must not be 0 for a
// non-empty text, or the loop would not end.
std::vector<std::string> PiecesOf(const std::string& text, std::size_t pieceBytes, std::size_t handedIn) {
  TextPieces t(pieceBytes);
  for (std::size_t i = 0; i < text.size(); i += handedIn) t.Append(std::string_view(text).substr(i, handedIn));
  EXPECT_EQ(t.size(), text.size());
  return {t.Pieces().begin(), t.Pieces().end()};
}

// Where the cuts fall: after the first LF that fills a piece, whatever size
// the bytes came in, and never where no LF is.
TEST(TextPieces, CutsAfterTheLineEndThatFillsAPieceHoweverTheBytesCome) {
  // The fixed seed gives the same text on each run.
  std::mt19937 rng(5);
  std::string text;
  for (int i = 0; i < 3000; ++i) {
    const std::size_t n = rng() % 40;
    text += std::string(n, static_cast<char>('a' + i % 26));
    text += (rng() % 3 == 0) ? "\r\n" : "\n";
  }
  text += std::string(5000, 'z');  // a long last line with no end
  const std::size_t pieceBytes = 1000;
  const std::vector<std::string> want = PiecesOf(text, pieceBytes, text.size());
  ASSERT_GT(want.size(), 10u);
  std::string joined;
  for (std::size_t i = 0; i < want.size(); ++i) {
    joined += want[i];
    // The last piece is exempt from the checks below: it ends in the run of z, with no LF.
    if (i + 1 == want.size()) break;
    EXPECT_EQ(want[i].back(), '\n') << "piece " << i;
    EXPECT_GE(want[i].size(), pieceBytes) << "piece " << i;
    // Searching from index 999, the byte that fills the piece, the first LF must be the last byte.
    // Earlier LFs are allowed.
    EXPECT_EQ(want[i].find('\n', pieceBytes - 1), want[i].size() - 1) << "piece " << i;
  }
  EXPECT_EQ(joined, text);
  for (std::size_t handedIn : {1, 7, 999, 1000, 1001, 65536})
    EXPECT_TRUE(PiecesOf(text, pieceBytes, handedIn) == want) << "handed in " << handedIn << " at a time";

  const std::string oneLine(3500, 'x');
  EXPECT_EQ(PiecesOf(oneLine, pieceBytes, 100), std::vector<std::string>{oneLine});
}

TEST(TextPieces, JoinsTakesAndCopiesAcrossPieces) {
  const std::string text = "ab\ncd\nef\ngh";
  // With 2-byte pieces each line fills one: "ab\n", "cd\n", "ef\n", then the unfinished "gh".
  TextPieces t(2);
  t.Append(text);
  ASSERT_EQ(t.Pieces().size(), 4u);
  EXPECT_EQ(t.Substr(1, 5), "b\ncd\n");
  // Offset 8 is the LF ending the third piece; the count of 100 is cut to the 3 bytes left.
  EXPECT_EQ(t.Substr(8, 100), "\ngh");
  EXPECT_EQ(t.Substr(20, 3), "");
  EXPECT_EQ(t.PopFront(), "ab\n");
  EXPECT_EQ(t.size(), text.size() - 3);
  EXPECT_EQ(std::move(t).Join(), "cd\nef\ngh");
  EXPECT_EQ(TextPieces::Of("x\ny").Pieces().size(), 1u);
  EXPECT_TRUE(TextPieces::Of("").Pieces().empty());
}

}  // namespace
}  // namespace lumbrel
