// SPDX-License-Identifier: GPL-3.0-or-later
// Encoding the core's UTF-8 text for the file: the bytes of each encoding,
// and the first character an encoding cannot hold, never replaced.
#include "file/encoding_converter.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

namespace lumbrel {
namespace {

using namespace std::string_literals;

// Each row's expected bytes are exact, marks and escape sequences included: in the UTF-16LE row 日
// (U+65E5) is E5 65 and 😀 (U+1F600) the surrogate pair 3D D8 00 DE. Strings holding a zero byte
// need the s suffix, or they would end there, and \xFE is split from the a after it, which would
// otherwise be read as one more hex digit.
TEST(EncodingConverter, Encodes) {
  struct Case {
    const char* what;
    std::string text;
    TextEncoding encoding;
    std::string bytes;
  } cases[] = {
      {"Shift_JIS kanji", "<p>日本</p>\r\n", kShiftJis, "<p>\x93\xFA\x96\x7B</p>\r\n"},
      {"Shift_JIS CP932 extras", "①ⅰ～￢", kShiftJis, "\x87\x40\xFA\x40\x81\x60\x81\xCA"},
      {"Shift_JIS half-width kana", "ｱｲ", kShiftJis, "\xB1\xB2"},
      {"EUC-JP", "日本①", kEucJp, "\xC6\xFC\xCB\xDC\xAD\xA1"},
      {"ISO-2022-JP returns to ASCII before a line end", "日本\r\na", kIso2022Jp, "\x1B$BF|K\\\x1B(B\r\na"},
      {"windows-1252", "Café – “x”", kWindows1252, "Caf\xE9 \x96 \x93x\x94"},
      {"UTF-8 as it is, stray bytes too", "日\x82", kUtf8, "日\x82"},
      {"UTF-8 with its mark", "a", kUtf8Bom, "\xEF\xBB\xBF" "a"},
      {"UTF-16LE with its mark", "a日😀", kUtf16LeBom, "\xFF\xFE" "a\0\xE5\x65\x3D\xD8\x00\xDE"s},
      {"UTF-16BE with its mark", "a", kUtf16BeBom, "\xFE\xFF\0a"s},
      {"bytes as they are", "\x82\xA0\xFF", kBytes, "\x82\xA0\xFF"},
      {"empty", "", kShiftJis, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const EncodedText e = Encode(c.text, c.encoding);
    EXPECT_FALSE(e.unencodable.has_value());
    EXPECT_EQ(e.bytes, c.bytes);
  }
}

TEST(EncodingConverter, FindsTheFirstCharacterItCannotHold) {
  struct Case {
    const char* what;
    std::string text;
    TextEncoding encoding;
    // The offset counts UTF-8 bytes, not characters: in <p>漢字😀 the emoji comes after 3 + 2 × 3 = 9
    // bytes. A stray byte is reported alone, so \x82\xA0 at offset 4 gives just \x82.
    Unencodable first;
  } cases[] = {
      {"an emoji in Shift_JIS", "<p>漢字😀x😁</p>", kShiftJis, {9, "😀"}},
      {"the wave dash of JIS, not CP932's", "a〜", kShiftJis, {1, "〜"}},
      {"a stray byte in Shift_JIS", "ab\r\n\x82\xA0", kShiftJis, {4, "\x82"}},
      {"a kanji in windows-1252", "Café 日本", kWindows1252, {6, "日"}},
      {"half-width kana in ISO-2022-JP", "日本ｱ", kIso2022Jp, {6, "ｱ"}},
      {"an emoji in EUC-JP", "😀", kEucJp, {0, "😀"}},
      {"a stray byte in UTF-16", "a\xFF", kUtf16LeBom, {1, "\xFF"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const EncodedText e = Encode(c.text, c.encoding);
    ASSERT_TRUE(e.unencodable.has_value());
    EXPECT_EQ(*e.unencodable, c.first);
    // A refused text yields no bytes at all, not even the part before the character.
    EXPECT_TRUE(e.bytes.empty());
  }
}

// A decoding counts only if encoding its text again gives the same bytes. \xED\x40 is Shift_JIS
// for 纊, but kShiftJis writes that character as \xFA\x5C, so the answer is nullopt. ISO-2022-JP
// that never returns to ASCII fails likewise, since Encode ends with that escape.
TEST(EncodingConverter, DecodesOnlyWhatComesBackTheSame) {
  struct Case {
    const char* what;
    std::string bytes;
    TextEncoding encoding;
    std::optional<std::string> text;
  } cases[] = {
      {"Shift_JIS", "\x93\xFA\x96\x7B", kShiftJis, "日本"},
      {"Shift_JIS cut inside a character", "\x93\xFA\x96", kShiftJis, std::nullopt},
      {"NEC-selected IBM extension comes back as IBM's", "\xED\x40", kShiftJis, std::nullopt},
      {"NEC row 13 duplicate of a JIS symbol", "\x87\x90", kShiftJis, std::nullopt},
      {"EUC-JP read as Shift_JIS", "\xC6\xFC\xCB\xDC", kShiftJis, std::nullopt},
      {"ISO-2022-JP", "\x1B$BF|K\\\x1B(B", kIso2022Jp, "日本"},
      {"ISO-2022-JP left in JIS X 0208 at the end", "\x1B$BF|K\\", kIso2022Jp, std::nullopt},
      {"UTF-8 mark required", "a", kUtf8Bom, std::nullopt},
      {"UTF-16LE", "\xFF\xFE" "a\0"s, kUtf16LeBom, "a"},
      {"no such converter", "abc", TextEncoding{"x-no-such-thing"}, std::nullopt},
      {"bytes", "\x82", kBytes, "\x82"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DecodeExactly(c.bytes, c.encoding), c.text);
  }
}

TEST(EncodingConverter, LargeTextsConvertInPiecesAsAWhole) {
  // Longer than one conversion chunk (with a two-byte character across
  // every chunk boundary), and long enough to be cut into pieces at line
  // ends; what does not fit sits in the last piece.
  for (const std::size_t size : {std::size_t{3} << 20, std::size_t{20} << 20}) {
    SCOPED_TRACE(size);
    std::string sjis, utf8;
    // Each full line is CR LF and 299 pairs of a and 日: 2 + 299 × 3 = 899 bytes in Shift_JIS, 2 +
    // 299 × 4 = 1198 in UTF-8. Both strings grow in the same step, so each stays the exact
    // conversion of the other.
    for (int i = 0; sjis.size() < size; ++i) {
      sjis += i % 300 == 0 ? "\r\n" : "a\x93\xFA";
      utf8 += i % 300 == 0 ? "\r\n" : "a日";
    }
    EXPECT_EQ(DecodeExactly(sjis, kShiftJis), utf8);
    EXPECT_EQ(Encode(utf8, kShiftJis).bytes, sjis);
    EXPECT_EQ(DecodeExactly(sjis + "\xED\x40", kShiftJis), std::nullopt);
    // Two characters do not fit, on separate lines. The earlier one must win even where pieces are
    // converted apart, and its offset must count from the start of the whole text, not of its
    // piece.
    const EncodedText e = Encode(utf8 + "😀\r\n😁", kShiftJis);
    ASSERT_TRUE(e.unencodable.has_value());
    EXPECT_EQ(e.unencodable->offset, utf8.size());
  }
}

// Pieces decoded where they are: the text of each, or, when any piece does
// not fit, the very pieces that came in, however many were decoded already
// (the large case is decoded on several cores).
TEST(EncodingConverter, PiecesDecodeInPlaceOrComeBackAsTheyWere) {
  // Repeats whole lines until at least that many bytes are there. The UTF-16LE rows get \r\n as
  // two single bytes, which form one unit, U+0A0D, and keep the byte count even; the row with an x
  // added then ends in half a unit.
  auto lines = [](const std::string& line, std::size_t bytes) {
    std::string s;
    while (s.size() < bytes) s += line + "\r\n";
    return s;
  };
  const std::string sjis = lines("<p>a\x93\xFA\x96\x7B</p>", 4000), latin = lines("Caf\xE9 \x93x\x94", 4000);
  const std::string utf8 = lines("<p>日本</p>", 4000);
  const std::string big = lines("<p>a\x93\xFA\x96\x7B</p>", std::size_t{9} << 20);
  const std::string badSjis = "\x81\x20\r\n";  // a lead byte and no trail byte
  struct Case {
    const char* what;
    std::string bytes;
    TextEncoding encoding;
    bool decodes;
    // Small pieces let texts of about 4000 bytes span many of them; the 9 MiB rows use kPieceBytes
    // instead.
    std::size_t pieceBytes = 256;
  } cases[] = {
      {"Shift_JIS", sjis, kShiftJis, true},
      {"Shift_JIS, a bad byte in the first piece", badSjis + sjis, kShiftJis, false},
      {"Shift_JIS, a bad byte in the middle", sjis + badSjis + sjis, kShiftJis, false},
      {"Shift_JIS, a bad byte in the last piece", sjis + badSjis, kShiftJis, false},
      {"windows-1252 read as EUC-JP", latin, kEucJp, false},
      {"windows-1252", latin, kWindows1252, true},
      {"UTF-8 with its mark", "\xEF\xBB\xBF" + utf8, kUtf8Bom, true},
      {"UTF-8 with its mark, a stray byte late", "\xEF\xBB\xBF" + utf8 + "\xFF", kUtf8Bom, false},
      {"UTF-16LE, joined to decode", "\xFF\xFE"s + lines("<\0p\0>\0"s, 2000), kUtf16LeBom, true},
      {"UTF-16LE, an odd byte at the end", "\xFF\xFE"s + lines("<\0p\0>\0"s, 2000) + "x", kUtf16LeBom, false},
      {"bytes", sjis + badSjis, kBytes, true},
      {"large Shift_JIS", big, kShiftJis, true, TextPieces::kPieceBytes},
      {"large Shift_JIS, a bad byte late", big + badSjis + sjis, kShiftJis, false, TextPieces::kPieceBytes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TextPieces pieces(c.pieceBytes);
    pieces.Append(c.bytes);
    ASSERT_GT(pieces.Pieces().size(), 4u);
    // A copy, as DecodeInPlace works on the very pieces it is given.
    const std::deque<std::string> before = pieces.Pieces();
    ASSERT_EQ(DecodeInPlace(pieces, c.encoding), c.decodes);
    if (c.decodes) {
      // Measured against the same bytes decoded in one go, so a seam between pieces must not lose
      // or change anything. Had DecodeExactly refused them, its nullopt would equal no string and
      // the row would fail.
      EXPECT_TRUE(std::move(pieces).Join() == DecodeExactly(c.bytes, c.encoding));
    } else {
      // Compares piece by piece, so the boundaries must be as before too, not just the joined
      // bytes.
      EXPECT_TRUE(pieces.Pieces() == before);
      EXPECT_EQ(pieces.size(), c.bytes.size());
    }
  }
}

}  // namespace
}  // namespace lumbrel
