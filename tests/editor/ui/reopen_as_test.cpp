// SPDX-License-Identifier: GPL-3.0-or-later
// Reopening a document's file in another encoding. The old styles give
// their memory back while the new text is read and decoded; a reopen that
// fails leaves the text, every style, the undo history, the selection and
// the modified flag as they were, and one that works gives what opening the
// file in that encoding gives.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "file/encoding_converter.h"
#include "editor/ui/html_edit.h"
#include "editor/ui/lumbrel_doc.h"
#include "editor/ui/lumbrel_view.h"
#include "editor/ui/styles_set_aside.h"

namespace lumbrel {
namespace {

std::string Page(const std::string& charset, const std::string& body, int times) {
  std::string page = "<html><head><meta charset=\"" + charset + "\"></head>\r\n";
  for (int i = 0; i < times; ++i) page += body;
  return page;
}

// Shift_JIS, whose two-byte characters take three as UTF-8.
const std::string kShiftJisPage =
    Encode(Page("Shift_JIS", "<p class=\"a\">日本語の段落、'引用'</p><!-- 注意 -->\r\n", 40), kShiftJis).bytes;

std::string StylesOf(CHtmlEdit& edit) {
  std::string styles;
  edit.ReadStyles(0, edit.GetTextLength(), [&](std::span<const char> s) {
    styles.append(s.data(), s.size());
    return true;
  });
  return styles;
}

bool StylesHeld(CHtmlEdit& edit) {
  return !(edit.SendScintilla(QsciScintillaBase::SCI_GETDOCUMENTOPTIONS) &
           QsciScintillaBase::SC_DOCUMENTOPTION_STYLES_NONE);
}

class ReopenAs : public testing::Test {
 protected:
  bool Write(const std::string& bytes) {
    QFile f(m_path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
  }
  // A fresh document on the file, as the program makes one for each open;
  // `loaded` gets the styles before the view's first recolour.
  bool Open(const std::string& file, std::string* loaded = nullptr) {
    if (!Write(file)) return false;
    m_view.reset();
    m_doc = std::make_unique<CLumbrelDoc>();
    m_view = std::make_unique<CLumbrelView>(m_doc.get(), nullptr, LUMBREL_DATA_DIR "/");
    if (!m_doc->Load(m_path)) return false;
    if (loaded) *loaded = StylesOf(Edit());
    m_view->OnInitialUpdate();
    return true;
  }
  CHtmlEdit& Edit() { return m_view->GetEdit(); }

  QTemporaryDir m_dir;
  QString m_path = m_dir.filePath("page.html");
  std::unique_ptr<CLumbrelDoc> m_doc;
  std::unique_ptr<CLumbrelView> m_view;
};

TEST_F(ReopenAs, StylesSetAsideComeBackExactly) {
  ASSERT_TRUE(Open(kShiftJisPage));
  // Those of a full recolour, then some no recolour gives.
  for (const bool own : {false, true}) {
    if (own) {
      Edit().SetSel(100, 260);
      Edit().SetSelectionStyle(CharStyle{0x123456, true});
      Edit().SetSel(7, 9);
    }
    const std::string styles = StylesOf(Edit());
    {
      StylesSetAside aside(Edit());
      EXPECT_FALSE(StylesHeld(Edit())) << own;
      EXPECT_EQ(StylesOf(Edit()), std::string(styles.size(), '\0')) << own;
    }
    EXPECT_TRUE(StylesHeld(Edit())) << own;
    EXPECT_TRUE(StylesOf(Edit()) == styles) << own;
  }
  // Forgotten once a whole new text is in: that text keeps its own.
  {
    StylesSetAside aside(Edit());
    Edit().SetText("<p>new</p>\r\n");
    aside.Forget();
  }
  EXPECT_TRUE(StylesHeld(Edit()));
  EXPECT_EQ(StylesOf(Edit()), std::string(12, '\0'));
}

struct FailCase {
  const char* name;
  // Makes the reopen as `encoding` fail, given the page's path and view.
  void (*spoil)(const QString& path, CLumbrelView& view);
  TextEncoding encoding;
};

void WriteFile(const QString& path, const std::string& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

const FailCase kFailures[] = {
    {"BadBytesForTheEncoding", [](const QString& path, CLumbrelView&) { WriteFile(path, kShiftJisPage + "<p>\x82<</p>\r\n"); },
     kShiftJis},
    {"BadBytesInTheLastPiece",
     [](const QString& path, CLumbrelView&) {
       std::string big;
       while (big.size() < 3 * TextPieces::kPieceBytes) big += kShiftJisPage;
       WriteFile(path, big + "\x82\r\n");
     },
     kShiftJis},
    // The file fits the control, but not once its characters are decoded.
    {"TooLargeOnceDecoded",
     [](const QString& path, CLumbrelView& view) {
       view.GetSurface().SetTextLimit(static_cast<Position>(kShiftJisPage.size()) + 10);
       WriteFile(path, kShiftJisPage);
     },
     kShiftJis},
    {"TooLargeOnDisk",
     [](const QString& path, CLumbrelView& view) {
       view.GetSurface().SetTextLimit(static_cast<Position>(kShiftJisPage.size()) - 1);
       WriteFile(path, kShiftJisPage);
     },
     kShiftJis},
    {"FileGone", [](const QString& path, CLumbrelView&) { QFile::remove(path); }, kShiftJis},
};

void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }

class ReopenThatFails : public ReopenAs, public testing::WithParamInterface<FailCase> {};

TEST_P(ReopenThatFails, LeavesEverythingAsItWas) {
  // Styles of a full recolour, unmodified; restyled by hand only near the
  // end; and edited, with styles of the user's own no recolour gives.
  enum Before { Recoloured, RestyledAtTheEnd, Edited };
  for (const Before before : {Recoloured, RestyledAtTheEnd, Edited}) {
    ASSERT_TRUE(Open(kShiftJisPage));
    ASSERT_TRUE(m_doc->ReloadAs(kBytes));  // shown as its bytes
    m_view->OnInitialUpdate();
    CHtmlEdit& edit = Edit();
    const std::string textBeforeEdit = edit.GetText(), stylesBeforeEdit = StylesOf(edit);
    if (before == Edited) {
      edit.SetSel(300, 340);
      edit.ReplaceSel("<b>typed</b>", true);
      edit.SetSel(50, 120);
      edit.SetSelectionStyle(CharStyle{0x123456, true});
    }
    if (before != Recoloured) {
      edit.SetSel(edit.GetTextLength() - 40, edit.GetTextLength() - 12);
      edit.SetSelectionStyle(STYLE_COMMENT);
      edit.SetSel(90, 20);
    }
    const std::string text = edit.GetText(), styles = StylesOf(edit);
    const Selection sel = edit.GetSel();
    const bool modified = m_doc->IsModified(), canUndo = edit.CanUndo();

    GetParam().spoil(m_path, *m_view);
    EXPECT_FALSE(m_doc->ReloadAs(GetParam().encoding).ok) << before;

    EXPECT_EQ(m_doc->GetEncoding(), kBytes) << before;
    EXPECT_TRUE(edit.GetText() == text) << before;
    EXPECT_TRUE(StylesHeld(edit)) << before;
    EXPECT_TRUE(StylesOf(edit) == styles) << before;
    EXPECT_EQ(edit.GetSel(), sel) << before;
    EXPECT_EQ(m_doc->IsModified(), modified) << before;
    EXPECT_EQ(edit.CanUndo(), canUndo) << before;
    if (before == Edited) {
      // The history still undoes the typing, styles and all (the bytes
      // styled by hand keep their style).
      edit.Undo();
      EXPECT_TRUE(edit.GetText() == textBeforeEdit);
      const std::string undone = StylesOf(edit);
      EXPECT_TRUE(undone.substr(0, 50) == stylesBeforeEdit.substr(0, 50));
      EXPECT_TRUE(undone.substr(200, undone.size() - 250) == stylesBeforeEdit.substr(200, undone.size() - 250));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ReopenThatFails, testing::ValuesIn(kFailures),
                         [](const testing::TestParamInfo<FailCase>& info) { return std::string(info.param.name); });

TEST_F(ReopenAs, ReopenThatWorksGivesWhatOpeningInThatEncodingGives) {
  const std::string pages[] = {
      kShiftJisPage,
      Encode(Page("windows-1252", "<p title='caf\xC3\xA9'>na\xC3\xAFve \"x\"</p>\r\n", 30), kWindows1252).bytes,
      // Codes the converter would write otherwise (0xFA5C, 0xFBFC, 0x81E0).
      kShiftJisPage + "<p>\xED\x40\xEE\xE0\x87\x90</p>\r\n",
  };
  const TextEncoding encodings[] = {kShiftJis, kWindows1252, kShiftJis};
  for (std::size_t i = 0; i < std::size(pages); ++i) {
    std::string loadedStyles;
    ASSERT_TRUE(Open(pages[i], &loadedStyles));
    ASSERT_EQ(m_doc->GetEncoding(), encodings[i]);
    const std::string opened = Edit().GetText(), openedStyles = StylesOf(Edit());

    ASSERT_TRUE(m_doc->ReloadAs(kBytes));
    m_view->OnInitialUpdate();
    Edit().SetSel(10, 30);
    Edit().ReplaceSel("typed", true);
    Edit().SetSelectionStyle(CharStyle{0x123456, true});
    ASSERT_TRUE(m_doc->ReloadAs(encodings[i]));
    EXPECT_TRUE(StylesOf(Edit()) == loadedStyles) << i << ": nothing of the old styles";
    m_view->OnInitialUpdate();
    EXPECT_TRUE(Edit().GetText() == opened) << i;
    EXPECT_TRUE(StylesHeld(Edit())) << i;
    EXPECT_TRUE(StylesOf(Edit()) == openedStyles) << i;
    EXPECT_EQ(m_doc->GetEncoding(), encodings[i]);
    EXPECT_FALSE(m_doc->IsModified());
    EXPECT_FALSE(Edit().CanUndo());
    // Saved unchanged, the file is what it was.
    ASSERT_TRUE(m_doc->Save(m_path));
    QFile f(m_path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().toStdString() == pages[i]) << i;
  }
}

}  // namespace
}  // namespace lumbrel
