// SPDX-License-Identifier: GPL-3.0-or-later
// Opening and saving unchanged through the document: random Shift_JIS,
// EUC-JP and ISO-2022-JP pages come back as the plain byte path (lines
// joined with the document's line end, or as they are for bytes) writes them, and the Japanese text
// reaches the core as UTF-8. (The corpus is in file_edge_table_test.)
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "file/encoding_converter.h"
#include "editor/ui/lumbrel_doc.h"
#include "editor/ui/lumbrel_view.h"
#include "support/random_file.h"

namespace lumbrel {
namespace {


class EncodedRoundTrip : public testing::Test {
 protected:
  bool Write(const std::string& bytes) {
    QFile f(m_path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
  }
  std::string Read() const {
    QFile f(m_path);
    if (!f.open(QIODevice::ReadOnly)) return "<missing>";
    const QByteArray b = f.readAll();
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
  }
  // Opens the file as the program does and saves it unchanged; the
  // document's encoding and text are left for the caller to look at.
  std::string OpenAndSave(const std::string& file) {
    if (!Open(file)) return "<not loaded>";
    if (!m_doc->Save(m_path)) return "<not saved>";
    return Read();
  }
  // A fresh document, as the program makes one for each open.
  bool Open(const std::string& file) {
    if (!Write(file)) return false;
    m_view.reset();
    m_doc = std::make_unique<CLumbrelDoc>();
    m_view = std::make_unique<CLumbrelView>(m_doc.get(), nullptr, LUMBREL_DATA_DIR "/");
    return bool(m_doc->Load(m_path));
  }

  QTemporaryDir m_dir;
  QString m_path = m_dir.filePath("page.html");
  std::unique_ptr<CLumbrelDoc> m_doc;
  std::unique_ptr<CLumbrelView> m_view;
};

// Characters each encoding holds one for one: ASCII, and the two-byte
// Shift_JIS codes (JIS X 0208 with NEC row 13 and the IBM extensions) whose
// character comes back to the same code.
std::vector<std::string> JapaneseCharacters() {
  std::vector<std::string> chars;
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (lead > 0x9F && lead < 0xE0) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      if (trail == 0x7F) continue;
      const std::string code{static_cast<char>(lead), static_cast<char>(trail)};
      if (auto c = DecodeExactly(code, kShiftJis)) chars.push_back(*c);
    }
  }
  return chars;
}

std::string RandomPage(std::mt19937& rng, const std::vector<std::string>& japanese, const TextEncoding& e,
                       bool declare) {
  static const char* const kEnds[] = {"\n", "\r\n", "\r\n", "\n"};
  std::string text = declare ? "<meta charset=\"" + e.name + "\">\r\n" : "";
  const int lines = std::uniform_int_distribution<int>(1, 40)(rng);
  for (int l = 0; l < lines; ++l) {
    const int n = std::uniform_int_distribution<int>(0, 60)(rng);
    for (int i = 0; i < n; ++i) {
      if (rng() % 3 == 0) {
        text += static_cast<char>(std::uniform_int_distribution<int>(0x20, 0x7E)(rng));
        continue;
      }
      const std::string& c = japanese[rng() % japanese.size()];
      if (!Encode(c, e).unencodable) text += c;
    }
    if (l + 1 < lines || rng() % 2) text += kEnds[rng() % 4];
  }
  return Encode(text, e).bytes;
}

TEST_F(EncodedRoundTrip, RandomJapanesePagesComeBackAsTheBytePathWritesThem) {
  const std::vector<std::string> japanese = JapaneseCharacters();
  ASSERT_GT(japanese.size(), 7000u);
  std::mt19937 rng(8);
  for (const TextEncoding& e : {kShiftJis, kEucJp, kIso2022Jp}) {
    for (int i = 0; i < 60; ++i) {
      const bool declare = i % 2 == 0;
      const std::string file = RandomPage(rng, japanese, e, declare);
      SCOPED_TRACE(e.name + " page " + std::to_string(i) + (declare ? ", declared" : ""));
      const std::string saved = OpenAndSave(file);
      const LineEndMode mode = m_doc->GetEncoding().IsBytes() ? LineEndMode::AsIs : LineEndModeOf(file);
      ASSERT_EQ(m_doc->GetLineEndMode(), mode);
      ASSERT_EQ(saved, test::ExpectedAfterSave(file, mode));
      if (declare) {
        EXPECT_EQ(m_doc->GetEncoding(), e);
        // Saved again, the program's own CR LF form is its bytes exactly.
        ASSERT_EQ(OpenAndSave(Read()), Read());
      }
    }
  }
}

TEST_F(EncodedRoundTrip, TypedKanjiIsSavedInTheDocumentsEncoding) {
  struct Case {
    std::string file;
    TextEncoding encoding;
    std::string saved;
  } cases[] = {
      {"<meta charset=\"Shift_JIS\">\x93\xFA\r\n", kShiftJis, "<meta charset=\"Shift_JIS\">\x93\xFA\x96\x7B\r\n"},
      {"<meta charset=\"EUC-JP\">\xC6\xFC\r\n", kEucJp, "<meta charset=\"EUC-JP\">\xC6\xFC\xCB\xDC\r\n"},
      {"\x1B$BF|\x1B(B\r\n", kIso2022Jp, "\x1B$BF|K\\\x1B(B\r\n"},
      {"<p>日\r\n", kUtf8, "<p>日本\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.encoding.name);
    ASSERT_TRUE(Open(c.file));
    CLumbrelDoc& doc = *m_doc;
    EXPECT_EQ(doc.GetEncoding(), c.encoding);
    CEditSurface& text = m_view->GetSurface();
    const Position at = static_cast<Position>(text.GetText().find("日") + 3);
    text.SetSel(at, at);
    text.ReplaceSel("本", true);
    ASSERT_TRUE(doc.Save(m_path));
    EXPECT_EQ(Read(), c.saved);
  }
}

TEST_F(EncodedRoundTrip, ACharacterTheEncodingCannotHoldStopsTheSaveUntouched) {
  const std::string file = "<meta charset=\"Shift_JIS\">\r\n<p>\x93\xFA</p>\r\n";
  ASSERT_TRUE(Open(file));
  CLumbrelDoc& doc = *m_doc;
  CEditSurface& text = m_view->GetSurface();
  text.SetSel(34, 34);  // after 日 on the second line
  text.ReplaceSel("😀x😁", true);
  const CLumbrelDoc::FileResult r = doc.Save(m_path);
  EXPECT_FALSE(r.ok);
  ASSERT_TRUE(r.unencodable.has_value());
  EXPECT_EQ(r.unencodable->character, "😀");
  EXPECT_EQ(r.unencodable->line, 2);
  EXPECT_EQ(Read(), file);
  EXPECT_TRUE(doc.IsModified());

  doc.SetEncoding(kUtf8);
  ASSERT_TRUE(doc.Save(m_path));
  EXPECT_EQ(Read(), "<meta charset=\"Shift_JIS\">\r\n<p>日😀x😁</p>\r\n");
}

TEST_F(EncodedRoundTrip, ReloadAsAnotherEncodingOnlyWhenTheBytesComeBack) {
  // EUC-JP bytes that read as windows-1252 too; the user knows better.
  const std::string file = "<p>\xC6\xFC\xCB\xDC</p>\r\n";
  ASSERT_TRUE(Open(file));
  CLumbrelDoc& doc = *m_doc;
  CLumbrelView& view = *m_view;
  ASSERT_TRUE(doc.ReloadAs(kWindows1252));
  EXPECT_EQ(view.GetSurface().GetText(), "<p>ÆüËÜ</p>\r\n");
  EXPECT_EQ(doc.GetEncoding(), kWindows1252);
  EXPECT_FALSE(doc.IsModified());

  const CLumbrelDoc::FileResult refused = doc.ReloadAs(kShiftJis);
  EXPECT_FALSE(refused.ok);
  EXPECT_NE(refused.message.indexOf("Shift_JIS"), -1);
  EXPECT_EQ(doc.GetEncoding(), kWindows1252) << "as it was";
  EXPECT_EQ(view.GetSurface().GetText(), "<p>ÆüËÜ</p>\r\n");

  ASSERT_TRUE(doc.ReloadAs(kEucJp));
  EXPECT_EQ(view.GetSurface().GetText(), "<p>日本</p>\r\n");
  ASSERT_TRUE(doc.ReloadAs(kBytes));
  EXPECT_EQ(view.GetSurface().GetText(), file);
}

TEST_F(EncodedRoundTrip, BytesThatAreNoTextStopTheSaveUntilKeptAsBytes) {
  const std::string file = "<p>a</p>\n<p>b</p>\n";
  ASSERT_TRUE(Open(file));
  CLumbrelDoc& doc = *m_doc;
  ASSERT_EQ(doc.GetLineEndMode(), LineEndMode::Lf);
  CEditSurface& text = m_view->GetSurface();
  text.SetSel(14, 14);  // after "b" on the second line, as a paste of bytes puts them
  text.ReplaceSel("\x82\xA0", true);
  const CLumbrelDoc::FileResult r = doc.Save(m_path);
  ASSERT_FALSE(r.ok);
  ASSERT_TRUE(r.unencodable.has_value());
  EXPECT_EQ(r.unencodable->character, "\x82");
  EXPECT_EQ(r.unencodable->line, 2);
  EXPECT_EQ(Read(), file) << "nothing written";

  // Kept as bytes, they are written as they are, and the lines keep LF.
  doc.SetEncoding(kBytes);
  ASSERT_TRUE(doc.Save(m_path));
  EXPECT_EQ(Read(), "<p>a</p>\n<p>b\x82\xA0</p>\n");
}

TEST_F(EncodedRoundTrip, ASaveInAnotherEncodingChangesThePagesLabelAsOneUndoableEdit) {
  const std::string file = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<meta charset=\"Shift_JIS\">\n<p>\x93\xFA</p>\n";
  ASSERT_TRUE(Open(file));
  CLumbrelDoc& doc = *m_doc;
  ASSERT_EQ(doc.GetEncoding(), kShiftJis);
  CEditSurface& text = m_view->GetSurface();
  const std::string loaded = text.GetText();
  text.SetSel(static_cast<Position>(loaded.size()), static_cast<Position>(loaded.size()));
  const std::optional<LabelEdit> edit = doc.LabelEditFor(kUtf8);
  ASSERT_TRUE(edit.has_value());
  doc.ApplyLabelEdit(*edit);
  EXPECT_EQ(text.GetSel(), (Selection{static_cast<Position>(loaded.size()) - 8, static_cast<Position>(loaded.size()) - 8}))
      << "the caret stays at the end";
  doc.SetEncoding(kUtf8);
  ASSERT_TRUE(doc.Save(m_path));
  EXPECT_EQ(Read(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<meta charset=\"UTF-8\">\n<p>日</p>\n");
  EXPECT_FALSE(doc.LabelEditFor(kUtf8).has_value()) << "named already";
  text.Undo();
  EXPECT_EQ(text.GetText(), loaded) << "one undo takes both labels back";

  // A page that declares nothing is left without a declaration.
  ASSERT_TRUE(Open("<p>\x93\xFA\x96\x7B\x8C\xEA</p>\r\n"));
  EXPECT_FALSE(m_doc->LabelEditFor(kUtf8).has_value());
}

TEST_F(EncodedRoundTrip, ACharacterTypedIntoAPageKeptAsBytesStopsTheSave) {
  const std::string file = "<p>\x93\xFA\x81</p>\n<p>日</p>\n";  // Shift_JIS, a stray byte, UTF-8
  ASSERT_TRUE(Open(file));
  CLumbrelDoc& doc = *m_doc;
  ASSERT_TRUE(doc.GetEncoding().IsBytes());
  CEditSurface& text = m_view->GetSurface();
  const auto end = static_cast<Position>(file.size());
  text.SetSel(end, end);
  text.ReplaceSel("a本", true);
  const CLumbrelDoc::FileResult r = doc.Save(m_path);
  ASSERT_FALSE(r.ok);
  ASSERT_TRUE(r.entered.has_value()) << "not the file's own UTF-8 on line 2, the typed kanji on line 3";
  EXPECT_EQ(r.entered->character, "本");
  EXPECT_EQ(r.entered->line, 3);
  EXPECT_EQ(Read(), file);

  text.Undo();
  ASSERT_TRUE(doc.Save(m_path)) << "undone, nothing entered is left";
  EXPECT_EQ(Read(), file);

  text.SetSel(0, 0);
  text.ReplaceSel("本", true);
  ASSERT_FALSE(doc.Save(m_path));
  doc.KeepEnteredText();
  ASSERT_TRUE(doc.Save(m_path));
  EXPECT_EQ(Read(), "本" + file) << "written as they are, when the user says so";

  // Read again as its bytes, the file's own kanji is not entered; one typed after it is.
  ASSERT_TRUE(doc.ReloadAs(kBytes));
  ASSERT_TRUE(doc.Save(m_path));
  text.SetSel(0, 0);
  text.ReplaceSel("日", true);
  const CLumbrelDoc::FileResult again = doc.Save(m_path);
  ASSERT_TRUE(again.entered.has_value());
  EXPECT_EQ(again.entered->character, "日");
  EXPECT_EQ(Read(), "本" + file);
}

TEST_F(EncodedRoundTrip, ACharacterReplacedIntoAPageKeptAsBytesStopsTheSave) {
  // Replace All and the find dialog's Replace change the text without undo,
  // but what they put in is entered all the same.
  const std::string file = "<p>\x93\xFA\x81</p>\n<p>x</p>\n";
  const auto x = static_cast<Position>(file.find('x'));
  const std::vector<std::function<void(CEditSurface&)>> replaces = {
      [x](CEditSurface& s) {
        const CEditSurface::Match m{x, x + 1};
        s.ReplaceRanges(std::span(&m, 1), "本");
      },
      [x](CEditSurface& s) {
        s.SetSel(x, x + 1);
        s.ReplaceSel("本", false);
      },
  };
  for (std::size_t i = 0; i < replaces.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(Open(file));
    ASSERT_TRUE(m_doc->GetEncoding().IsBytes());
    replaces[i](m_view->GetSurface());
    const CLumbrelDoc::FileResult r = m_doc->Save(m_path);
    ASSERT_FALSE(r.ok);
    ASSERT_TRUE(r.entered.has_value());
    EXPECT_EQ(r.entered->character, "本");
    EXPECT_EQ(r.entered->line, 2);
    EXPECT_EQ(Read(), file);
  }
}

}  // namespace
}  // namespace lumbrel
