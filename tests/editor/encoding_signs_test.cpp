// SPDX-License-Identifier: GPL-3.0-or-later
// What the bytes alone say: marks, ISO-2022-JP escapes, UTF-8 validity and
// the charset a page declares, including declarations the prescan must not
// believe (in comments, in attribute values, past 1024 bytes, content
// without http-equiv).
#include "editor/encoding_signs.h"

#include <gtest/gtest.h>

#include <string>

namespace lumbrel {
namespace {

using namespace std::string_literals;

// Table tests of detectors that look at raw bytes, and of the lookup that turns a label into an
// encoding. The rows run under a SCOPED_TRACE, so a failure names its row. Finding a label and
// understanding it are separate steps: DeclaredCharset returns the label as text whether or not it
// is known, and EncodingForLabel then says which encoding it stands for, if any.
TEST(EncodingSigns, ByteOrderMarks) {
  struct Case {
    // The UTF-16 rows hold NUL bytes, which the s suffix keeps; a plain literal would be cut at
    // the first NUL.
    std::string bytes;
    std::optional<TextEncoding> encoding;
    std::size_t length;
  } cases[] = {
      {"\xEF\xBB\xBF<p>", kUtf8Bom, 3},
      {"\xFF\xFE<\0"s, kUtf16LeBom, 2},
      {"\xFE\xFF\0<"s, kUtf16BeBom, 2},
      {"\xEF\xBB<p>", std::nullopt, 0},
      {"<p>\xEF\xBB\xBF", std::nullopt, 0},
      {"", std::nullopt, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    const auto bom = FindByteOrderMark(c.bytes);
    // Ends the test on a mismatch, because the lines below dereference both optionals once a mark
    // is found.
    ASSERT_EQ(bom.has_value(), c.encoding.has_value());
    if (bom) {
      EXPECT_EQ(bom->encoding, *c.encoding);
      EXPECT_EQ(bom->length, c.length);
    }
  }
}

// Two conditions hold together: no byte of 0x80 or above anywhere, and at least one whole escape
// into a JIS set. ESC ( J is enough by itself, while ESC ( B alone, another set's escape such as
// ESC $ ) C, or an ESC $ cut off at the end is not.
TEST(EncodingSigns, Iso2022JpNeedsSevenBitsAndAnEscapeIntoJis) {
  struct Case {
    std::string bytes;
    bool iso2022jp;
  } cases[] = {
      {"\x1B$B$3$s$K$A$O\x1B(B\r\n", true},
      {"abc\x1B$@0!\x1B(J", true},
      {"\x1B(Jabc", true},
      {"\x1B$B$3\x1B(B\x82\xA0", false},  // a byte past seven bits
      {"\x1B(Babc", false},               // back to ASCII only
      {"\x1B$)C\x0E!!", false},            // ISO-2022-KR
      {"plain text", false},
      {"\x1B$", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(IsIso2022JpText(c.bytes), c.iso2022jp);
  }
}

// The two flags tell three outcomes apart: ASCII, valid with multibyte characters, and invalid,
// where ascii is expected to be false too. Empty input is valid and ASCII. A sequence cut short at
// the end makes the whole text invalid, however much plain ASCII comes before it.
TEST(EncodingSigns, Utf8Validity) {
  struct Case {
    std::string bytes;
    bool valid;
    bool ascii;
  } cases[] = {
      {"", true, true},
      {"<p>plain ASCII text, longer than eight bytes</p>\r\n", true, true},
      {"<p>\xE6\x97\xA5\xE6\x9C\xAC</p>", true, false},  // 日本
      {"\xF0\x9F\x98\x80", true, false},                 // an emoji
      {"\xC2\xA9 and \xEF\xBF\xBD", true, false},
      {"\xC0\x80", false, false},                        // overlong NUL
      {"\xE0\x80\xAF", false, false},                    // overlong '/'
      {"\xED\xA0\x80", false, false},                    // a surrogate
      {"\xF4\x90\x80\x80", false, false},                // past U+10FFFF
      {"abcdefgh\xE3\x81", false, false},                // cut short at the end
      {"\x80 lone continuation", false, false},
      {"\x82\xA0\x82\xA2", false, false},                // Shift_JIS あい
      {"\xA4\xA2\xA4\xA4", false, false},                // EUC-JP あい
      {"\xFE\xFF", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    const Utf8Check r = CheckUtf8(c.bytes);
    EXPECT_EQ(r.valid, c.valid);
    EXPECT_EQ(r.ascii, c.ascii);
  }
}

// A label from a meta comes back in lower case, one from an XML declaration as written: Shift_JIS
// gives shift_jis, but EUC-JP stays EUC-JP. A meta counts once its tag is complete, so one cut off
// inside the value declares nothing.
TEST(EncodingSigns, DeclaredCharset) {
  // Puts the meta of the row that uses it at offset 6 + 1100 = 1106, beyond the 1024 bytes that
  // are searched.
  const std::string filler(1100, ' ');
  struct Case {
    const char* what;
    std::string bytes;
    // Empty when nothing is declared; an unknown label such as "a" is still returned.
    std::optional<std::string> label;
  } cases[] = {
      {"meta charset", "<html><head><meta charset=\"Shift_JIS\">", "shift_jis"},
      {"unquoted, upper case", "<META CHARSET=EUC-JP>", "euc-jp"},
      {"single quotes, self-closed", "<meta charset='iso-2022-jp'/>", "iso-2022-jp"},
      {"http-equiv then content",
       "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">", "shift_jis"},
      {"content then http-equiv", "<meta content=\"text/html;charset=euc-jp\" http-equiv=content-type>", "euc-jp"},
      {"quoted charset inside content", "<meta http-equiv=Content-Type content='text/html; charset=\"sjis\"'>",
       "sjis"},
      {"content without http-equiv", "<meta content=\"text/html; charset=euc-jp\">", std::nullopt},
      {"http-equiv of another kind", "<meta http-equiv=refresh content=\"5; charset=euc-jp\">", std::nullopt},
      {"the first charset counts", "<meta charset=a charset=b>", "a"},
      {"charset beats a later content", "<meta charset=euc-jp http-equiv=content-type content=\"charset=sjis\">",
       "euc-jp"},
      {"inside a comment", "<!-- <meta charset=\"euc-jp\"> --><meta charset=\"utf-8\">", "utf-8"},
      {"the shortest comment", "<!--><meta charset=\"sjis\">", "sjis"},
      {"inside another tag's attribute", "<p title=\"<meta charset=euc-jp>\">x</p>", std::nullopt},
      {"a tag named meta-something", "<metadata charset=euc-jp>", std::nullopt},
      {"past the first 1024 bytes", "<html>" + filler + "<meta charset=euc-jp>", std::nullopt},
      {"XML declaration", "<?xml version=\"1.0\" encoding=\"EUC-JP\"?>\n<html>", "EUC-JP"},
      {"meta beats the XML declaration", "<?xml version=\"1.0\" encoding=\"EUC-JP\"?><meta charset=sjis>", "sjis"},
      {"XML declaration without encoding", "<?xml version=\"1.0\"?><html>", std::nullopt},
      {"XML declaration not at the start", " <?xml version=\"1.0\" encoding=\"EUC-JP\"?>", std::nullopt},
      {"nothing declared", "<html><head><title>x</title></head>", std::nullopt},
      {"cut off inside the meta", "<meta charset=\"euc-", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DeclaredCharset(c.bytes), c.label);
  }
}

// Labels match without regard to case or surrounding spaces, and may lead to an encoding of
// another name: iso-8859-1 and US-ASCII give windows-1252. utf-16le gives UTF-8, since a page
// whose label could be read as ASCII bytes cannot be in UTF-16. A blank label gives no encoding.
TEST(EncodingSigns, LabelsAsTheHtmlStandardReadsThem) {
  struct Case {
    const char* label;
    std::optional<TextEncoding> encoding;
  } cases[] = {
      {" Shift_JIS ", kShiftJis}, {"x-sjis", kShiftJis},    {"windows-31j", kShiftJis},
      {"EUC-JP", kEucJp},         {"csISO2022JP", kIso2022Jp}, {"iso-8859-1", kWindows1252},
      {"US-ASCII", kWindows1252}, {"utf8", kUtf8},         {"utf-16le", kUtf8},
      {"  ", std::nullopt},
      // Labels browsers do not take, or of encodings the program does not offer.
      {"cp037", std::nullopt}, {"ibm-37", std::nullopt}, {"UTF16_BigEndian", std::nullopt},
      {"cp932", std::nullopt}, {"koi8-r", std::nullopt}, {"x-user-defined", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(EncodingForLabel(c.label), c.encoding);
  }
}

}  // namespace
}  // namespace lumbrel
