// SPDX-License-Identifier: GPL-3.0-or-later
// The edit that makes a page's charset labels name the encoding it is
// saved in, and the line ends a text is written with.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "editor/charset_label.h"
#include "editor/line_ends.h"

namespace lumbrel {
namespace {

// Applied carries out the edit that RelabelFor proposes, so the first test can compare whole
// pages; without an edit the page comes back as it was. It replaces one span, so where an XML
// declaration and a meta both change, the edit's text has to run from the first label to the last
// with the markup between. The second test covers how a line-end mode is read from a text and
// applied to it.
std::string Applied(std::string text, const std::optional<LabelEdit>& e) {
  if (e) text.replace(e->offset, e->length, e->text);
  return text;
}

// Labels are judged by the encoding they stand for, not by spelling: a lone utf8 stays on a page
// saved as UTF-8. kUtf8 and kUtf8Bom share the name UTF-8, and kBytes has no name, so a page saved
// with it keeps its label.
TEST(CharsetLabel, EveryLabelNamesTheNewEncoding) {
  struct Case {
    const char* what;
    std::string page;
    TextEncoding encoding;
    std::string after;  // the page itself: no edit
  } cases[] = {
      {"meta charset", "<meta charset=\"Shift_JIS\">\r\n<p>", kUtf8, "<meta charset=\"UTF-8\">\r\n<p>"},
      {"unquoted", "<META CHARSET=sjis>", kEucJp, "<META CHARSET=EUC-JP>"},
      {"http-equiv content", "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">", kUtf8,
       "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">"},
      {"quoted inside content", "<meta http-equiv=Content-Type content='text/html; charset=\"euc-jp\"'>", kShiftJis,
       "<meta http-equiv=Content-Type content='text/html; charset=\"Shift_JIS\"'>"},
      {"XML declaration and meta",
       "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<html><meta charset=\"Shift_JIS\">", kUtf8,
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<html><meta charset=\"UTF-8\">"},
      {"XML declaration only", "<?xml version=\"1.0\" encoding='euc-jp'?><html>", kUtf8Bom,
       "<?xml version=\"1.0\" encoding='UTF-8'?><html>"},
      {"one label names it already", "<?xml version=\"1.0\" encoding=\"utf-8\"?><meta charset=sjis>", kUtf8,
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><meta charset=UTF-8>"},
      {"a label of the same encoding stays", "<meta charset=\"utf8\">", kUtf8Bom, "<meta charset=\"utf8\">"},
      {"another spelling of Shift_JIS stays", "<meta charset=\"windows-31j\">", kShiftJis,
       "<meta charset=\"windows-31j\">"},
      {"no declaration", "<html><head><title>x</title>", kUtf8, "<html><head><title>x</title>"},
      {"a meta in a comment is no declaration", "<!-- <meta charset=sjis> -->", kUtf8, "<!-- <meta charset=sjis> -->"},
      {"bytes have no name", "<meta charset=\"Shift_JIS\">", kBytes, "<meta charset=\"Shift_JIS\">"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<LabelEdit> edit = RelabelFor(c.page, c.encoding);
    EXPECT_EQ(Applied(c.page, edit), c.after);
    // Comparing the texts alone would not notice an edit that writes back the same bytes.
    EXPECT_EQ(edit.has_value(), c.after != c.page) << "an edit only where the page changes";
  }
}

TEST(LineEnds, ModeOfAFileAndTheTextWrittenInIt) {
  struct Case {
    std::string file;
    LineEndMode mode;
  } cases[] = {
      {"a\nb\n", LineEndMode::Lf},   {"a\nb", LineEndMode::Lf},     {"a\rb\n", LineEndMode::Lf},
      {"a\r\nb\n", LineEndMode::CrLf}, {"a\nb\r\n", LineEndMode::CrLf}, {"a\r\n", LineEndMode::CrLf},
      {"a\rb", LineEndMode::CrLf},   {"", LineEndMode::CrLf},       {"abc", LineEndMode::CrLf},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.file));
    EXPECT_EQ(LineEndModeOf(c.file), c.mode);
    EXPECT_EQ(LineEndModeOf(TextPieces::Of(c.file)), c.mode);
  }
  // A CR LF cut at a piece's end would be counted as a lone LF.
  TextPieces pieces(4);
  pieces.Append("abc\nd\r\nef\n");
  // With a single piece the check below would not cross a piece boundary.
  ASSERT_GT(pieces.Pieces().size(), 1u);
  // One CR LF outweighs the two lone LFs here. Lf needs a text with an LF and no CR LF; a text
  // without any LF counts as CrLf.
  EXPECT_EQ(LineEndModeOf(pieces), LineEndMode::CrLf);

  // A CR is dropped only directly before an LF, so of CR CR LF the first CR stays.
  EXPECT_EQ(ForLineEndMode("a\r\nb\r\r\n\r\n", LineEndMode::Lf), "a\nb\r\n\n");
  // CrLf mode does not add a CR to the lone LF at the end.
  EXPECT_EQ(ForLineEndMode("a\r\nb\n", LineEndMode::CrLf), "a\r\nb\n");
  EXPECT_EQ(ForLineEndMode("a\r\nb\n", LineEndMode::AsIs), "a\r\nb\n");
  EXPECT_EQ(LineEndModeName(LineEndMode::CrLf), "CRLF");
  EXPECT_EQ(LineEndModeName(LineEndMode::Lf), "LF");
}

}  // namespace
}  // namespace lumbrel
