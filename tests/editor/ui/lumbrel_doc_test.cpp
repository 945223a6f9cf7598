// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ui/lumbrel_doc.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "editor/ui/lumbrel_view.h"
#include "support/write_faults.h"

namespace lumbrel {
namespace {

using namespace std::string_literals;

// Tests opening and saving of a document with a real view on it. A test writes exact bytes into a
// temporary folder, loads them through the document, reads or edits the text in the view's
// control, saves, and compares the bytes on disk. The fixture holds the folder, one document and
// its first view; tests that need a second window make another view on the same document. The
// parameterised cases pin down line ends and odd bytes, the single tests the modified flag,
// failures and shared text.
class DocFiles : public testing::Test {
 protected:
  QString Path(const QString& name) const { return dir.filePath(name); }
  // An ASSERT in here returns from Write alone, so a test whose file could not be written goes on
  // with the failure recorded.
  static void Write(const QString& path, const std::string& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes.data(), static_cast<qint64>(bytes.size())), static_cast<qint64>(bytes.size()));
  }
  static std::string Read(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return "<missing>";
    const QByteArray b = f.readAll();
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
  }
  CEditSurface& Text() { return view->GetSurface(); }
  void Type(const char* keys) { QTest::keyClicks(&view->GetEdit(), keys); }

  QTemporaryDir dir;
  CLumbrelDoc doc;
  // Declared last because members are destroyed in reverse order: the view goes while the document
  // it points at still exists, and the folder goes last.
  std::unique_ptr<CLumbrelView> view = std::make_unique<CLumbrelView>(&doc, nullptr, LUMBREL_DATA_DIR "/");
};

struct FileCase {
  const char* name;
  std::string file;
  std::string text;   // after opening
  std::string saved;  // the file after saving that text
};

void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

// Stands above kFileCases because objects in one source file are initialised in order and the
// table copies this string. 1 << 20 gives 1,048,576 bytes with no line end.
const std::string kMegabyteLine(1 << 20, 'x');

// Some megabytes of lines with every kind of line end, a lone CR inside a
// line and no end on the last, over the points where the file is cut into
// pieces; and the text that opening it gives.
FileCase SeveralMegabytes() {
  FileCase c{"SeveralMegabytesOfMixedLineEnds", {}, {}, {}};
  const char* const ends[] = {"\n", "\r\n", "\r\r\n", "\n"};
  for (int i = 0; c.file.size() < 3'500'000; ++i) {
    // Each seventh line, from i = 0, carries the lone CR; a full stop and the closing tag follow
    // it, so it does not touch the line end.
    const std::string line = "<p class=\"c" + std::to_string(i) + "\">行 " + std::to_string(i) + (i % 7 ? "" : "\r.") + "</p>";
    c.file += line + ends[i % 4];
    // A bare LF opens as CR LF, while CR CR LF comes through with its extra CR: for i = 2 the text
    // equals the file, for i = 3 it is one byte longer.
    c.text += line + (i % 4 == 2 ? "\r\r\n" : "\r\n");
  }
  c.file += "last";
  c.text += "last\r\n";
  // A file with mixed ends is not written back as it was: its LF lines stay CR LF. Compare BareLf,
  // where every line end was LF and the save gives LF again.
  c.saved = c.text;
  return c;
}

// A last line without an end gains CR LF, but an empty file gains nothing. The s suffix on the NUL
// row makes strings that know their length; plain literals would stop at the NUL, after one byte.
const FileCase kFileCases[] = {
    {"NoFinalLineEnd", "a\r\nb", "a\r\nb\r\n", "a\r\nb\r\n"},
    {"BareLf", "a\nb\n", "a\r\nb\r\n", "a\nb\n"},  // inside CR LF, on disk LF again
    {"AllCrLf", "<HTML>\r\n<BODY>\r\n\r\n</BODY>\r\n", "<HTML>\r\n<BODY>\r\n\r\n</BODY>\r\n",
     "<HTML>\r\n<BODY>\r\n\r\n</BODY>\r\n"},
    {"Empty", "", "", ""},
    {"OnlyCrLf", "\r\n", "\r\n", "\r\n"},
    {"Japanese", "日本語の<P>テスト\r\nｶﾅ\r\n", "日本語の<P>テスト\r\nｶﾅ\r\n", "日本語の<P>テスト\r\nｶﾅ\r\n"},
    {"NulAndInvalidUtf8", "a\0b\r\n\xff\xfe\xc3(\x80\r\n"s, "a\0b\r\n\xff\xfe\xc3(\x80\r\n"s,
     "a\0b\r\n\xff\xfe\xc3(\x80\r\n"s},
    {"MegabyteLine", kMegabyteLine + "\r\nz", kMegabyteLine + "\r\nz\r\n", kMegabyteLine + "\r\nz\r\n"},
    SeveralMegabytes(),
};

class DocFileRoundTrip : public DocFiles, public testing::WithParamInterface<FileCase> {};

TEST_P(DocFileRoundTrip, OpenThenSaveOverIt) {
  const FileCase& c = GetParam();
  const QString path = Path("page.html");
  Write(path, c.file);

  // The second Load runs only when the first has failed, to fetch its message.
  ASSERT_TRUE(doc.Load(path)) << doc.Load(path).message.toStdString();
  EXPECT_EQ(Text().GetText(), c.text);
  EXPECT_FALSE(doc.IsModified());
  EXPECT_FALSE(Text().CanUndo());
  EXPECT_EQ(doc.GetPathName(), path);
  EXPECT_EQ(doc.GetTitle(), "page.html");

  ASSERT_TRUE(doc.Save(path));
  EXPECT_EQ(Read(path), c.saved);
  EXPECT_FALSE(doc.IsModified());
}

// Into a window that has a text, which a failed open must leave, the file
// goes in as it was first read: the same text and state as into an empty one.
TEST_P(DocFileRoundTrip, OpenOverATextGivesTheSameText) {
  const FileCase& c = GetParam();
  const QString path = Path("page.html");
  Write(path, c.file);
  Text().SetText("<p>an earlier page</p>\r\n");

  ASSERT_TRUE(doc.Load(path));
  EXPECT_EQ(Text().GetText(), c.text);
  EXPECT_FALSE(doc.IsModified());
  EXPECT_FALSE(Text().CanUndo());
}

INSTANTIATE_TEST_SUITE_P(Cases, DocFileRoundTrip, testing::ValuesIn(kFileCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DocFiles, ModifiedFlagFollowsLoadTypingAndSave) {
  const QString path = Path("a.html");
  Write(path, "<P>\r\n");
  QSignalSpy changes(&doc, &CLumbrelDoc::modifiedChanged);

  ASSERT_TRUE(doc.Load(path));
  EXPECT_FALSE(doc.IsModified());
  Type("x");
  EXPECT_TRUE(doc.IsModified());
  ASSERT_FALSE(changes.isEmpty());
  EXPECT_TRUE(changes.takeLast().at(0).toBool());

  ASSERT_TRUE(doc.Save(Path("b.html")));
  EXPECT_FALSE(doc.IsModified());
  ASSERT_FALSE(changes.isEmpty());
  EXPECT_FALSE(changes.takeLast().at(0).toBool());
  EXPECT_EQ(doc.GetPathName(), Path("b.html"));
  EXPECT_EQ(Read(Path("b.html")), "x<P>\r\n");
}

// Each round loads saved.html, puts in a modified text and saves it to a target that must refuse
// it. Afterwards old.html must hold its old bytes, and the document must still be modified and
// belong to saved.html.
TEST_F(DocFiles, FailedSaveKeepsTheOldFileAndTheDocumentModified) {
  enum Fault { FolderGone, TargetIsFolder, WriteFailsPartWay, ReadOnlyFile };
  struct Case {
    const char* name;
    Fault fault;
    const char* reason = nullptr;  // the system's reason, in the message's own language
  };
  const Case cases[] = {
      {"folder gone", FolderGone},
      {"target is a folder", TargetIsFolder, "(ﾌｫﾙﾀﾞです)"},
      {"write fails part-way", WriteFailsPartWay, "(ファイルが大きすぎます)"},
      {"read-only file", ReadOnlyFile},
  };
  const std::string old = "old contents\r\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.fault == ReadOnlyFile && geteuid() == 0) continue;  // root writes read-only files
    const QString saved = Path("saved.html");
    Write(saved, "saved\r\n");
    ASSERT_TRUE(doc.Load(saved));
    Text().SetText(kMegabyteLine);  // large enough to pass any write buffer
    Text().SetModify(true);

    QString target = Path("old.html");
    Write(target, old);
    std::unique_ptr<test::FileSizeCap> cap;
    switch (c.fault) {
      case FolderGone:
        target = Path("gone/old.html");
        break;
      case TargetIsFolder:
        target = Path("folder");
        ASSERT_TRUE(QDir(dir.path()).mkpath("folder"));
        break;
      case WriteFailsPartWay:
        cap = std::make_unique<test::FileSizeCap>(4096);
        break;
      case ReadOnlyFile:
        QFile::setPermissions(target, QFile::ReadOwner);
        break;
    }
    const CLumbrelDoc::FileResult result = doc.Save(target);
    cap.reset();

    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.message.isEmpty());
    if (c.reason) {
      EXPECT_TRUE(result.message.contains(QString::fromUtf8(c.reason))) << result.message.toStdString();
    }
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), saved);
    EXPECT_EQ(Read(Path("old.html")), old);
    // The two are saved.html and old.html. Hidden entries are counted as well, since a temporary
    // file may have a name with a leading dot; folders are not, so the one made by the second case
    // does not matter.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2)
        << "no temporary file left behind";
    if (c.fault == TargetIsFolder) {
      EXPECT_TRUE(QFileInfo(target).isDir());
    }
    QFile::setPermissions(Path("old.html"), QFile::ReadOwner | QFile::WriteOwner);
  }
}

TEST_F(DocFiles, FailedOpenChangesNothing) {
  struct Case {
    const char* name;
    std::function<QString()> prepare;
    const char* messagePart;
  };
  // Each of these must be refused with the window left as it was. /dev/zero never ends, so a load
  // that just read on would not come back.
  const Case cases[] = {
      {"missing file", [&] { return Path("missing.html"); }, "開けません"},
      {"a folder", [&] {
         QDir(dir.path()).mkpath("sub");
         return Path("sub");
       },
       "開けません"},
      {"a FIFO, not waited on",
       [&] {
         // Opening a FIFO for reading normally blocks until a writer comes, and none comes here: a
         // load that waited would hang the test.
         EXPECT_EQ(::mkfifo(QFile::encodeName(Path("fifo.html")).constData(), 0600), 0);
         return Path("fifo.html");
       },
       "開けません"},
      {"a character device", [] { return QStringLiteral("/dev/zero"); }, "開けません"},
      {"over the text limit",
       [&] {
         // A sparse file: its size is past the limit without the bytes.
         QFile f(Path("huge.html"));
         EXPECT_TRUE(f.open(QIODevice::WriteOnly));
         EXPECT_TRUE(f.resize(qint64(kTextLimit) + 1));
         return Path("huge.html");
       },
       "大きすぎる"},
      {"over the limit once LF gains CR",
       [&] {
         Text().SetTextLimit(10);
         Write(Path("lf.html"), "12\n34\n56\n7\n");  // 10 bytes on disk, 14 in the text
         return Path("lf.html");
       },
       "大きすぎる"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A case may lower the limit, so each round first puts it back; prepare has to run after this
    // for its own limit to hold.
    Text().SetTextLimit(kTextLimit);
    Text().SetText("kept");
    Text().SetModify(false);
    // No such file is written; the name only shows whether a failed load changes the path.
    doc.SetPathName(Path("before.html"));
    const QString path = c.prepare();

    const CLumbrelDoc::FileResult result = doc.Load(path);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.message.contains(QString::fromUtf8(c.messagePart))) << result.message.toStdString();
    EXPECT_EQ(Text().GetText(), "kept");
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), Path("before.html"));
  }
}

TEST_F(DocFiles, FurtherViewSharesTheTextAndTheFirstViewKeepsTheFlag) {
  const QString path = Path("a.html");
  Write(path, "<B>\r\n");
  ASSERT_TRUE(doc.Load(path));
  auto second = std::make_unique<CLumbrelView>(&doc, nullptr, LUMBREL_DATA_DIR "/");
  ASSERT_EQ(doc.GetViews().size(), 2u);
  EXPECT_EQ(doc.GetFirstView(), view.get());
  EXPECT_EQ(second->GetSurface().GetText(), "<B>\r\n");

  QTest::keyClicks(&second->GetEdit(), "y");
  EXPECT_EQ(Text().GetText(), "y<B>\r\n");
  EXPECT_TRUE(doc.IsModified());
  ASSERT_TRUE(doc.Save(path));
  EXPECT_EQ(Read(path), "y<B>\r\n");
  EXPECT_FALSE(second->GetSurface().GetModify());

  // Closing the first window leaves the text with the one still open.
  QSignalSpy gone(&doc, &CLumbrelDoc::lastViewRemoved);
  view.reset();
  EXPECT_EQ(doc.GetFirstView(), second.get());
  EXPECT_EQ(second->GetSurface().GetText(), "y<B>\r\n");
  EXPECT_TRUE(gone.isEmpty());
  second.reset();
  EXPECT_EQ(gone.size(), 1);
  EXPECT_FALSE(doc.IsModified());
}

// Replace All changes the text without undo, which the control's own save
// point cannot see; whichever window it runs in, the document must know.
TEST_F(DocFiles, ChangeWithoutUndoInAnyWindowMarksTheDocument) {
  const QString path = Path("a.html");
  for (const bool inSecond : {false, true}) {
    // The round before saved its changed tag over the file, so the file is written afresh.
    Write(path, "<B>\r\n");
    ASSERT_TRUE(doc.Load(path));
    auto second = std::make_unique<CLumbrelView>(&doc, nullptr, LUMBREL_DATA_DIR "/");
    CEditSurface& changed = inSecond ? second->GetSurface() : Text();
    // Positions 1 to 2 are the letter B; the false asks for a replacement without undo.
    changed.SetSel(1, 2);
    changed.ReplaceSel("I", false);
    EXPECT_TRUE(doc.IsModified()) << "in second: " << inSecond;
    EXPECT_TRUE(second->GetSurface().GetModify()) << "in second: " << inSecond;

    ASSERT_TRUE(doc.Save(path));
    EXPECT_EQ(Read(path), "<I>\r\n");
    EXPECT_FALSE(second->GetSurface().GetModify()) << "in second: " << inSecond;
    // The first window closes; the one left holds a saved text.
    view.reset();
    EXPECT_FALSE(doc.IsModified()) << "in second: " << inSecond;
    second.reset();
    // Both views are gone here, and Text() in the next round needs the fixture's view again.
    view = std::make_unique<CLumbrelView>(&doc, nullptr, LUMBREL_DATA_DIR "/");
  }
}

}  // namespace
}  // namespace lumbrel
