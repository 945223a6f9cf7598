// SPDX-License-Identifier: GPL-3.0-or-later
// Opening real byte sequences: which encoding wins and what text the core
// gets. A decoding that would not give the file's bytes back never wins.
#include "file/encoding_detector.h"

#include <gtest/gtest.h>

#include <string>

#include "file/encoding_converter.h"
#include "support/corpus_files.h"

namespace lumbrel {
namespace {

using namespace std::string_literals;

// こんにちは、世界。日本語の文章です。 in each encoding.
const std::string kSjisGreeting =
    "\x82\xB1\x82\xF1\x82\xC9\x82\xBF\x82\xCD\x81\x41\x90\xA2\x8A\x45\x81\x42\x93\xFA\x96\x7B\x8C\xEA\x82\xCC"
    "\x95\xB6\x8F\xCD\x82\xC5\x82\xB7\x81\x42";
// The same 18 characters as kSjisGreeting, two bytes each. Here both bytes of every character are
// \xA1 or above, while the Shift_JIS form has second bytes such as \x41 in the ASCII range.
const std::string kEucGreeting =
    "\xA4\xB3\xA4\xF3\xA4\xCB\xA4\xC1\xA4\xCF\xA1\xA2\xC0\xA4\xB3\xA6\xA1\xA3\xC6\xFC\xCB\xDC\xB8\xEC\xA4\xCE"
    "\xCA\xB8\xBE\xCF\xA4\xC7\xA4\xB9\xA1\xA3";
const std::string kGreeting = "こんにちは、世界。日本語の文章です。";

// A null pointer, so it cannot be mixed up with an expected text; the loop below puts the row's
// own bytes in its place.
constexpr const char* kSame = nullptr;  // the text is the file's bytes

// The rows show what outweighs what. Bytes that form UTF-8 beat a Shift_JIS label, a known label
// can settle the encoding of plain ASCII, and a label the bytes contradict loses, as with
// Shift_JIS labelled utf-8. A mark is not enough either: after \xFF\xFE the lone surrogate
// \x00\xD8 cannot be decoded, so the file stays kBytes. So does ISO-2022-JP with \x1B(J, whose
// text abc would be written back without its escapes.
TEST(EncodingDetector, DecidesAndDecodes) {
  struct Case {
    const char* what;
    // A hex escape runs on through every hex digit after it, so a letter from a to f that follows
    // one is escaped too: the last e of br\xFBl\xE9\x65 is \x65. Rows with zero bytes need the s
    // suffix to keep what comes after them.
    std::string bytes;
    TextEncoding encoding;
    // Read as a C string, it ends at its first zero byte, so a row whose text holds one has to use
    // kSame.
    const char* text;  // UTF-8, or kSame
  } cases[] = {
      {"UTF-8 mark", "\xEF\xBB\xBF<p>日本</p>", kUtf8Bom, "<p>日本</p>"},
      {"UTF-16LE mark", "\xFF\xFE<\0p\0\xE5\x65\r\0\n\0"s, kUtf16LeBom, "<p日\r\n"},
      {"UTF-16BE mark", "\xFE\xFF\0<\x65\xE5"s, kUtf16BeBom, "<日"},
      {"UTF-16LE mark, lone surrogate", "\xFF\xFE\x00\xD8\x41\x00"s, kBytes, kSame},
      {"UTF-8 mark, bytes that are not UTF-8", "\xEF\xBB\xBF\x82\xA0", kBytes, kSame},
      {"ISO-2022-JP", "\x1B$B$3$s$K$A$O\x1B(B\r\n<p>\x1B$BF|K\\\x1B(B</p>", kIso2022Jp, "こんにちは\r\n<p>日本</p>"},
      {"ISO-2022-JP through JIS-Roman: not written back the same", "\x1B(Jabc\x1B(B", kBytes, kSame},
      {"UTF-8 beats a Shift_JIS label", "<meta charset=\"Shift_JIS\"><p>日本語</p>", kUtf8, kSame},
      {"ASCII without a label", "<html><body>plain</body></html>\r\n", kUtf8, kSame},
      {"ASCII labelled Shift_JIS", "<meta charset=\"Shift_JIS\"><p>plain</p>", kShiftJis, kSame},
      {"ASCII with an XML declaration", "<?xml version=\"1.0\" encoding=\"EUC-JP\"?><html/>", kEucJp, kSame},
      {"ASCII labelled ISO-2022-JP", "<meta charset=iso-2022-jp>", kIso2022Jp, kSame},
      {"ASCII with an unknown label", "<meta charset=\"x-no-such-thing\">", kUtf8, kSame},
      {"Shift_JIS labelled", "<meta charset=\"Shift_JIS\"><p>" + kSjisGreeting + "</p>", kShiftJis,
       "<meta charset=\"Shift_JIS\"><p>こんにちは、世界。日本語の文章です。</p>"},
      {"Shift_JIS labelled utf-8", "<meta charset=\"utf-8\"><p>" + kSjisGreeting + "</p>", kShiftJis,
       "<meta charset=\"utf-8\"><p>こんにちは、世界。日本語の文章です。</p>"},
      {"Shift_JIS without a label", "<p>" + kSjisGreeting + "</p>\r\n", kShiftJis,
       "<p>こんにちは、世界。日本語の文章です。</p>\r\n"},
      {"CP932: NEC row 13, IBM extension, wave dash and a backslash",
       "<meta charset=Shift_JIS>\x87\x40\xFA\x40\x81\x60\x5C\x81\x5F", kShiftJis,
       "<meta charset=Shift_JIS>①ⅰ～\\＼"},
      // Characters with two codes come back with the file's own.
      {"CP932: NEC-selected IBM extensions", "<meta charset=Shift_JIS>" + kSjisGreeting + "\xED\x40\xEE\xE0",
       kShiftJis, "<meta charset=Shift_JIS>こんにちは、世界。日本語の文章です。纊髙"},
      {"CP932: NEC-selected IBM extensions without a label", "<p>" + kSjisGreeting + "\xEE\xE0\xED\x40</p>",
       kShiftJis, "<p>こんにちは、世界。日本語の文章です。髙纊</p>"},
      {"CP932: NEC row 13 beside JIS X 0208", "<p>" + kSjisGreeting + "\x87\x90\x81\xDF</p>", kShiftJis,
       "<p>こんにちは、世界。日本語の文章です。≒≡</p>"},
      {"CP932: both codes of one character have no way back", "<p>" + kSjisGreeting + "\xED\x40\xFA\x5C</p>",
       kBytes, kSame},
      {"half-width katakana only", "<p>\xC3\xBD\xC4\xCD\xDF\xB0\xBC\xDE</p>", kShiftJis, "<p>ﾃｽﾄﾍﾟｰｼﾞ</p>"},
      {"short EUC-JP", "<p>\xA4\xA2\xA4\xA4\xA4\xA6</p>", kEucJp, "<p>あいう</p>"},
      // Labels browsers do not take are no labels.
      {"ASCII labelled cp037", "<meta charset=\"cp037\"><p>plain</p>", kUtf8, kSame},
      {"ASCII labelled ibm-37", "<meta charset=ibm-37><p>plain</p>", kUtf8, kSame},
      {"ASCII labelled UTF16_BigEndian", "<meta charset=UTF16_BigEndian><p>plain</p>", kUtf8, kSame},
      {"ASCII labelled UTF-16", "<meta charset=utf-16><p>plain</p>", kUtf8, kSame},
      // UTF-16 and UTF-32 are never read as UTF-8, with a mark or without.
      {"UTF-16LE without a mark", "<\0p\0>\0a\0\r\0\n\0"s, kUtf16Le, "<p>a\r\n"},
      {"UTF-16BE without a mark", "\0<\0p\0>\x65\xE5\0\r\0\n"s, kUtf16Be, "<p>日\r\n"},
      {"UTF-32LE mark", "\xFF\xFE\0\0<\0\0\0\xE5\x65\0\0"s, kUtf32LeBom, "<日"},
      {"UTF-32BE mark", "\0\0\xFE\xFF\0\0\0<"s, kUtf32BeBom, "<"},
      {"UTF-32LE without a mark", "<\0\0\0p\0\0\0>\0\0\0"s, TextEncoding{"UTF-32LE"}, "<p>"},
      {"EUC-JP labelled, with NEC row 13 and JIS X 0212",
       "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=EUC-JP\">" + kEucGreeting + "\xAD\xA1\x8F\xB0\xA1",
       kEucJp, "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=EUC-JP\">こんにちは、世界。日本語の文章です。①丂"},
      {"EUC-JP without a label", "<p>" + kEucGreeting + "</p>", kEucJp, "<p>こんにちは、世界。日本語の文章です。</p>"},
      {"EUC-JP labelled Shift_JIS", "<meta charset=\"Shift_JIS\"><p>" + kEucGreeting + "</p>", kEucJp,
       "<meta charset=\"Shift_JIS\"><p>こんにちは、世界。日本語の文章です。</p>"},
      {"windows-1252 without a label",
       "<p>Caf\xE9 cr\xE8me br\xFBl\xE9\x65 \x96 na\xEFve fa\xE7\x61\x64\x65, d\xE9j\xE0 vu. Les \xE9l\xE8ves ont "
       "\xE9t\xE9 \xE0 l'\xE9\x63ole.</p>",
       kWindows1252,
       "<p>Café crème brûlée – naïve façade, déjà vu. Les élèves ont été à l'école.</p>"},
      {"ISO-8859-1 label read as windows-1252", "<meta charset=iso-8859-1>\x93quoted\x94 \xE9", kWindows1252,
       "<meta charset=iso-8859-1>“quoted” é"},
      {"bytes that fit nothing", "<p>\x81\x20\x8E\x20\xC3\x28\xFF\xFE\x00\x81\x8D\x90</p>\r\n"s, kBytes, kSame},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DecodedText d = DetectAndDecode(TextPieces::Of(c.bytes));
    // Join takes the text out of d.text; d.encoding is a separate member and still serves the
    // checks below.
    const std::string text = std::move(d.text).Join();
    // Being equal to kShiftJis does not mean that kShiftJis itself would write the file back. The
    // rows with \xED\x40 pass here, although DecodeExactly refuses that code under kShiftJis. The
    // round trip below therefore has to encode with d.encoding, not with c.encoding.
    EXPECT_EQ(d.encoding, c.encoding);
    EXPECT_EQ(text, c.text ? std::string(c.text) : c.bytes);
    // Whatever won gives the file back.
    EXPECT_EQ(Encode(text, d.encoding).bytes, c.bytes);
  }
}

// A decoding whose text would not fit gives way to the next, and at last
// to the bytes as they are.
TEST(EncodingDetector, TextTooLargeOnceDecodedStaysBytes) {
  const std::string bytes(1000, '\x82');  // 500 full-width b in Shift_JIS, 1000 marks in windows-1252
  struct Case {
    // The limit counts the decoded UTF-8 and a closing CR LF: 500 × 3 + 2 = 1502 bytes fit
    // exactly, and 1501 is one too few. Windows-1252 would need 1000 × 3 + 2 = 3002, so it is
    // ruled out as well and the 1000 bytes stay as they are.
    std::size_t maxText;
    TextEncoding encoding;
  } cases[] = {{SIZE_MAX, kShiftJis}, {1502, kShiftJis}, {1501, kBytes}};  // loaded with a CR LF at the end
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maxText);
    DecodedText d = DetectAndDecode(TextPieces::Of(bytes), c.maxText);
    EXPECT_EQ(d.encoding, c.encoding);
    EXPECT_EQ(Encode(std::move(d.text).Join(), d.encoding).bytes, bytes);
  }
}

TEST(EncodingDetector, CorpusFilesKeepEveryByte) {
  for (const test::CorpusFile& f : test::LoadCorpus()) {
    SCOPED_TRACE(f.name);
    DecodedText d = DetectAndDecode(TextPieces::Of(f.bytes));
    // The expected encoding comes from the file's name: derived_ at the start and cp932 anywhere
    // in it mean Shift_JIS, any other name UTF-8 without a mark. A corpus file in another encoding
    // needs a case of its own here.
    const bool cp932 = f.name.starts_with("derived_") && f.name.find("cp932") != std::string::npos;
    EXPECT_EQ(d.encoding, cp932 ? kShiftJis : kUtf8);
    EXPECT_EQ(Encode(std::move(d.text).Join(), d.encoding).bytes, f.bytes);
  }
}

// A file read in many pieces is decided and decoded as the whole would be:
// lines of each encoding where the sign that decides (a stray byte, the
// first byte that is not ASCII, an escape) comes only in a later piece.
TEST(EncodingDetector, PiecesDecideAsTheWholeFile) {
  // In the UTF-16LE row the added \r\n is two single bytes that make one unit, U+0A0D, so each
  // line is 8 + 2 = 10 bytes and the units stay aligned.
  auto lines = [](const std::string& line, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += line + "\r\n";
    return s;
  };
  // 40 lines of 19 bytes, 760 in all against pieces made with 64, so whatever is added after it
  // lies well past the first pieces.
  const std::string ascii = lines("<p>plain text</p>", 40);
  // Only a name and the bytes: no encoding is listed, as the result for the whole file is the
  // measure.
  std::vector<std::pair<std::string, std::string>> files = {
      {"UTF-8 after ASCII", ascii + lines("<p>" + kGreeting + "</p>", 20)},
      {"a stray byte late in UTF-8", lines("<p>" + kGreeting + "</p>", 30) + "<p>\xFF</p>\r\n"},
      {"Shift_JIS after ASCII", ascii + lines("<p>" + kSjisGreeting + "</p>", 20)},
      {"EUC-JP labelled", "<meta charset=\"EUC-JP\">\r\n" + ascii + lines(kEucGreeting, 20)},
      {"ISO-2022-JP late", ascii + lines("\x1B$B$3$s$K$A$O\x1B(B", 10)},
      {"ASCII labelled Shift_JIS", "<meta charset=\"Shift_JIS\">\r\n" + ascii},
      {"UTF-8 with its mark", "\xEF\xBB\xBF" + ascii + lines(kGreeting, 20)},
      {"UTF-16LE with its mark", "\xFF\xFE"s + lines("<\0p\0>\0a\0"s, 40)},  // LF bytes inside characters
      {"Shift_JIS with NEC-selected codes late", ascii + lines("<p>" + kSjisGreeting + "\xED\x40</p>", 20)},
      {"half-width katakana after ASCII", ascii + lines("<p>\xC3\xBD\xC4\xCD\xDF\xB0\xBC\xDE</p>", 20)},
      {"bytes that fit nothing late", ascii + "\x81\x20\x8E\x20\xC3\x28\xFF\xFE\r\n" + ascii},
  };
  // Corpus files go through the same comparison, so each must be long enough to give the number of
  // pieces asserted below.
  for (const auto& f : test::LoadCorpus()) files.emplace_back(f.name, f.bytes);
  for (const auto& [what, bytes] : files) {
    SCOPED_TRACE(what);
    DecodedText whole = DetectAndDecode(TextPieces::Of(bytes));
    TextPieces cut(64);
    // Five bytes at a time cut through multibyte characters and escape sequences, so the bytes
    // arrive split without regard to any encoding; substr shortens the last run.
    for (std::size_t i = 0; i < bytes.size(); i += 5) cut.Append(std::string_view(bytes).substr(i, 5));
    ASSERT_GT(cut.Pieces().size(), 4u);
    DecodedText pieces = DetectAndDecode(std::move(cut));
    EXPECT_EQ(pieces.encoding, whole.encoding);
    // Compared as true or false, so a mismatch does not print two whole files.
    EXPECT_TRUE(std::move(pieces.text).Join() == std::move(whole.text).Join());
  }
}

}  // namespace
}  // namespace lumbrel
