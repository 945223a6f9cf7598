// SPDX-License-Identifier: GPL-3.0-or-later
// Real and crafted files through the document: each opens in the encoding
// and line-end mode its row says, and saved unchanged comes back as the
// same bytes (or, for a file with mixed line ends, as its CR LF form).
// A row is one line of the table: add one for each kind of file found.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/ui/lumbrel_doc.h"
#include "editor/ui/lumbrel_view.h"
#include "support/corpus_files.h"
#include "support/random_file.h"

namespace lumbrel {
namespace {

struct FileRow {
  std::string what;
  std::string bytes;
  TextEncoding encoding;
  LineEndMode lineEnds;
  std::optional<std::string> saved;  // nullopt: the file itself
};

std::string Utf16(std::string_view ascii, bool bigEndian) {
  std::string out;
  for (char c : ascii) {
    out += bigEndian ? '\0' : c;
    out += bigEndian ? c : '\0';
  }
  return out;
}

std::vector<FileRow> CraftedRows() {
  using M = LineEndMode;
  return {
      {"LF", "<p>a</p>\n<p>b</p>\n", kUtf8, M::Lf, {}},
      {"CR LF", "<p>a</p>\r\n<p>b</p>\r\n", kUtf8, M::CrLf, {}},
      {"mixed", "a\r\nb\nc\r\n", kUtf8, M::CrLf, "a\r\nb\r\nc\r\n"},
      {"mixed, LF first", "a\nb\r\n", kUtf8, M::CrLf, "a\r\nb\r\n"},
      {"lone CR inside LF lines", "a\rb\nc\n", kUtf8, M::Lf, {}},
      {"lone CRs only", "a\rb\r", kUtf8, M::CrLf, "a\rb\r\r\n"},
      {"LF, no final line end", "a\nb", kUtf8, M::Lf, "a\nb\n"},
      {"CR LF, no final line end", "a\r\nb", kUtf8, M::CrLf, "a\r\nb\r\n"},
      {"one line, no line end", "<p>a", kUtf8, M::CrLf, "<p>a\r\n"},
      {"empty", "", kUtf8, M::CrLf, {}},
      {"only CR LF", "\r\n", kUtf8, M::CrLf, {}},
      {"only LF", "\n", kUtf8, M::Lf, {}},
      {"Japanese UTF-8, LF", "<p>日本語</p>\n", kUtf8, M::Lf, {}},
      {"UTF-8 BOM, LF", "\xEF\xBB\xBF<p>a</p>\n", kUtf8Bom, M::Lf, {}},
      {"UTF-16LE BOM, LF", "\xFF\xFE" + Utf16("<p>a</p>\n<p>b</p>\n", false), kUtf16LeBom, M::Lf, {}},
      {"UTF-16LE BOM, CR LF", "\xFF\xFE" + Utf16("<p>a</p>\r\n", false), kUtf16LeBom, M::CrLf, {}},
      {"UTF-16BE BOM, LF", "\xFE\xFF" + Utf16("<p>a</p>\n", true), kUtf16BeBom, M::Lf, {}},
      {"UTF-16BE BOM, mixed", "\xFE\xFF" + Utf16("a\nb\r\n", true), kUtf16BeBom, M::CrLf,
       "\xFE\xFF" + Utf16("a\r\nb\r\n", true)},
      {"UTF-16LE BOM, one stray byte", "\xFF\xFE" + Utf16("<p>\n", false) + "\x0A\x4E" + "\x01", kBytes, M::AsIs, {}},
      {"Shift_JIS declared, LF", "<meta charset=\"Shift_JIS\">\n<p>\x93\xFA\x96\x7B</p>\n", kShiftJis, M::Lf, {}},
      {"Shift_JIS declared, CR LF", "<meta charset=\"Shift_JIS\">\r\n<p>\x93\xFA</p>\r\n", kShiftJis, M::CrLf, {}},
      {"EUC-JP declared, LF", "<meta charset=\"EUC-JP\">\n<p>\xC6\xFC\xCB\xDC</p>\n", kEucJp, M::Lf, {}},
      {"ISO-2022-JP, LF", "<p>\x1B$BF|\x1B(B</p>\n", kIso2022Jp, M::Lf, {}},
      {"bytes: Shift_JIS ending in a lone lead byte", "<meta charset=\"Shift_JIS\">\n<p>\x93\xFA</p>\n\x81", kBytes,
       M::AsIs, {}},
      {"bytes: no final line end", "<p>\xFD\r\n\x80\n\x81", kBytes, M::AsIs, {}},
      {"bytes: UTF-8 beside a stray byte", "<p>日本\xFF</p>\n", kBytes, M::AsIs, {}},
      {"bytes: CR LF SUB LF", "\xFF\x81\r\n\x1A\n\x80\x81", kBytes, M::AsIs, {}},
      // How the bytes decide the encoding.
      {"UTF-16LE without a BOM", Utf16("<p>a</p>\n<p>b</p>\n", false), kUtf16Le, M::Lf, {}},
      {"UTF-16BE without a BOM, CR LF", Utf16("<p>a</p>\r\n", true), kUtf16Be, M::CrLf, {}},
      {"UTF-32LE BOM", std::string("\xFF\xFE\0\0<\0\0\0\n\0\0\0", 12), kUtf32LeBom, M::Lf, {}},
      {"Shift_JIS, NEC-selected IBM and row 13 codes, no label",
       "<p>\x93\xFA\x96\x7B\x8C\xEA\x82\xCC\xED\x40\xEE\xE0\x87\x90</p>\n", kShiftJis, M::Lf, {}},
      {"Shift_JIS, half-width katakana only", "<p>\xC3\xBD\xC4\xCD\xDF\xB0\xBC\xDE</p>\r\n", kShiftJis, M::CrLf, {}},
      {"EUC-JP, short", "<p>\xA4\xA2\xA4\xA4\xA4\xA6</p>\n", kEucJp, M::Lf, {}},
      {"ASCII labelled with a label browsers do not take", "<meta charset=\"cp037\">\n<p>a</p>\n", kUtf8, M::Lf, {}},
  };
}

// Where two files first differ, rather than both whole (corpus files are large).
std::string FirstDifference(const std::string& got, const std::string& want) {
  if (got == want) return "same";
  std::size_t at = 0;
  while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
  auto around = [&](const std::string& s) { return testing::PrintToString(s.substr(at >= 8 ? at - 8 : 0, 24)); };
  return "differ at byte " + std::to_string(at) + " of " + std::to_string(got.size()) + " (wanted " +
         std::to_string(want.size()) + "): " + around(got) + " for " + around(want);
}

class FileEdgeTable : public testing::Test {
 protected:
  bool Write(const std::string& bytes) {
    QFile f(m_path);
    return f.open(QIODevice::WriteOnly) &&
           f.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
  }
  std::string Read() const {
    QFile f(m_path);
    if (!f.open(QIODevice::ReadOnly)) return "<missing>";
    const QByteArray b = f.readAll();
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
  }
  // A fresh document and view, as the program makes them for each open.
  bool Open(const std::string& bytes) {
    if (!Write(bytes)) return false;
    m_view.reset();
    m_doc = std::make_unique<CLumbrelDoc>();
    m_view = std::make_unique<CLumbrelView>(m_doc.get(), nullptr, LUMBREL_DATA_DIR "/");
    return bool(m_doc->Load(m_path));
  }
  void Check(const FileRow& row) {
    SCOPED_TRACE(row.what);
    ASSERT_TRUE(Open(row.bytes));
    EXPECT_EQ(m_doc->GetEncoding(), row.encoding);
    EXPECT_EQ(m_doc->GetLineEndMode(), row.lineEnds);
    ASSERT_TRUE(m_doc->Save(m_path));
    const std::string saved = Read();
    EXPECT_EQ(FirstDifference(saved, row.saved.value_or(row.bytes)), "same");
    // What was saved is in the program's own form: it comes back as it is.
    ASSERT_TRUE(Open(saved));
    ASSERT_TRUE(m_doc->Save(m_path));
    EXPECT_EQ(FirstDifference(Read(), saved), "same");
  }

  QTemporaryDir m_dir;
  QString m_path = m_dir.filePath("page.html");
  std::unique_ptr<CLumbrelDoc> m_doc;
  std::unique_ptr<CLumbrelView> m_view;
};

TEST_F(FileEdgeTable, CraftedFiles) {
  for (const FileRow& row : CraftedRows()) Check(row);
}

TEST_F(FileEdgeTable, CorpusFiles) {
  for (const test::CorpusFile& f : test::LoadCorpus()) {
    const bool cp932 = f.name.find("cp932-crlf") != std::string::npos;
    const LineEndMode mode = cp932 ? LineEndMode::CrLf : LineEndMode::Lf;
    // A page without a final line end gains one, as every line does.
    Check({f.name, f.bytes, cp932 ? kShiftJis : kUtf8, mode, test::ExpectedAfterSave(f.bytes, mode)});
    if (cp932) {
      EXPECT_NE(m_view->GetSurface().GetText().find("開発者"), std::string::npos) << "readable Japanese";
    }
  }
}

}  // namespace
}  // namespace lumbrel
