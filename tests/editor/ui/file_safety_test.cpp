// SPDX-License-Identifier: GPL-3.0-or-later
// Nothing lost on disk: random files through the real file code, saves that
// fail in the ways a disk fails (the old file whole, a Japanese message, the
// document still modified and the close still asking), and files at the
// size of the text limit.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <array>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

#include "app/ui/app_fixture.h"
#include "editor/ui/file_archive.h"
#include "file/encoding_converter.h"
#include "editor/ui/lumbrel_doc.h"
#include "editor/ui/lumbrel_view.h"
#include "res/command_table.h"
#include "support/corpus_files.h"
#include "support/random_file.h"
#include "support/write_faults.h"

namespace lumbrel::test {
namespace {

// A file that cannot be opened gives a marker instead of an empty string, so it can never pass for
// an empty file. The length is passed along because the bytes may hold zeros.
std::string ReadBytes(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return "<missing>";
  const QByteArray b = f.readAll();
  return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

// Replaces what the file held. A short write counts as failure, and the QFile is closed on return,
// so the bytes can be read back or opened by the program at once.
bool WriteBytes(const QString& path, const std::string& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) &&
         f.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
}

// Hidden and system entries are listed too, so that a temporary file left by a save shows up even
// if its name starts with a dot.
QStringList Entries(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// ---- random files through QFile and QSaveFile

TEST(FileSafety, RandomFilesRoundTripThroughTheFileCode) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("page.html");
  std::mt19937 rng(7117);
  for (int i = 0; i < 120; ++i) {
    const LineEnds ends = std::array{LineEnds::CrLf, LineEnds::Mixed, LineEnds::Lf}[i % 3];
    const std::string file = RandomFile(rng, ends, i % 30 == 29);
    SCOPED_TRACE("file " + std::to_string(i) + ", " + std::to_string(file.size()) + " bytes");
    ASSERT_TRUE(WriteBytes(path, file));

    // A document as the program makes one for each open: a new view, empty.
    CLumbrelDoc doc;
    CLumbrelView view(&doc, nullptr, LUMBREL_DATA_DIR "/");
    const CLumbrelDoc::FileResult loaded = doc.Load(path);
    ASSERT_TRUE(loaded) << loaded.message.toStdString();
    const LineEndMode mode = doc.GetLineEndMode();
    ASSERT_EQ(mode, doc.GetEncoding().IsBytes() ? LineEndMode::AsIs : LineEndModeOf(file));
    const std::string expected = ExpectedAfterSave(file, mode);
    if (ends != LineEnds::Mixed) {
      ASSERT_EQ(expected, file) << "CR LF and LF files come back as they were";
    }
    // The text is the file decoded, in whichever encoding gives its bytes back.
    const std::string text = view.GetSurface().GetText();
    ASSERT_EQ(Encode(mode == LineEndMode::AsIs ? text : ForLineEndMode(text, mode), doc.GetEncoding()).bytes,
              expected);
    ASSERT_FALSE(doc.IsModified());
    ASSERT_TRUE(doc.Save(path));
    ASSERT_EQ(ReadBytes(path), expected);

    CLumbrelDoc again;
    CLumbrelView againView(&again, nullptr, LUMBREL_DATA_DIR "/");
    ASSERT_TRUE(again.Load(path));
    ASSERT_TRUE(again.Save(path));
    ASSERT_EQ(ReadBytes(path), expected) << "a file in the program's own form comes back byte for byte";
    ASSERT_EQ(Entries(dir.path()), QStringList{"page.html"});
  }
}

// ---- failed saves through the document manager, answered as a user would

enum class Fault { FolderGone, ReadOnlyFile, DiskFull };

struct FaultCase {
  const char* name;
  Fault fault;
};

// Found by GoogleTest through the argument's namespace; without it a failure would show the raw
// bytes of the struct.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class FailedSave : public AppTest, public testing::WithParamInterface<FaultCase> {};

TEST_P(FailedSave, KeepsTheOldFileAndTheDocumentModified) {
  const Fault fault = GetParam().fault;
  const QString folder = m_dir.filePath("site");
  ASSERT_TRUE(QDir().mkpath(folder));
  std::unique_ptr<SmallFileSystem> small;
  if (fault == Fault::DiskFull) {
    small = std::make_unique<SmallFileSystem>(folder.toStdString(), 256 * 1024);
    if (!small->Ready()) GTEST_SKIP() << small->Why();
  }
  const QString file = folder + "/page.html";
  const std::string old = "<HTML>\r\n<BODY>old</BODY>\r\n";
  ASSERT_TRUE(WriteBytes(file, old));
  // Protected before it is read: making it so changes the file (its change
  // time), which a save would rightly ask about first.
  std::unique_ptr<WriteProtected> protect;
  if (fault == Fault::ReadOnlyFile) {
    protect = std::make_unique<WriteProtected>(file.toStdString());
    if (!protect->Ready()) GTEST_SKIP() << protect->Why();
  }
  ASSERT_TRUE(Start({file}));
  CLumbrelDoc* doc = View()->GetDocument();

  // A megabyte typed in (more than the small disk holds), then one key.
  CHtmlEdit& edit = View()->GetEdit();
  edit.SetSel(0, 0);
  edit.ReplaceSel(std::string(1 << 20, 'x') + "\r\n", true);
  QTest::keyClicks(&edit, "Z");
  ASSERT_TRUE(doc->IsModified());

  QString oldFile = file;  // where the old bytes are to be found afterwards
  switch (fault) {
    case Fault::FolderGone:
      oldFile = m_dir.filePath("moved/page.html");
      ASSERT_TRUE(QDir().rename(folder, m_dir.filePath("moved")));
      break;
    case Fault::ReadOnlyFile:
    case Fault::DiskFull:
      break;
  }
  const QString oldFolder = QFileInfo(oldFile).path();

  {
    ModalAnswerer answers;  // the message box: read and closed with OK
    Frame()->RouteCommand(ID_FILE_SAVE);
    Settle();
    // A file whose folder went is gone from its name too, and is reported
    // after the failed save.
    const qsizetype boxes = fault == Fault::FolderGone ? 2 : 1;
    EXPECT_TRUE(QTest::qWaitFor([&] { return answers.texts.size() >= boxes; }, 2000));
    ASSERT_EQ(answers.texts.size(), boxes);
    EXPECT_TRUE(answers.texts[0].contains(QStringLiteral("保存できませんでした")))
        << answers.texts[0].toStdString();
    if (fault == Fault::FolderGone) {
      EXPECT_TRUE(answers.texts[1].contains(QStringLiteral("削除されたか"))) << answers.texts[1].toStdString();
    }
    EXPECT_TRUE(answers.texts[0].contains(QDir::toNativeSeparators(file)));
    // The system's reason, never an unknown one (a full disk said so too).
    EXPECT_FALSE(answers.texts[0].contains(QStringLiteral("未知のエラー"))) << answers.texts[0].toStdString();
    if (fault == Fault::DiskFull) {
      EXPECT_TRUE(answers.texts[0].contains(qt_error_string(ENOSPC))) << answers.texts[0].toStdString();
    }
  }
  EXPECT_TRUE(doc->IsModified());
  EXPECT_EQ(ReadBytes(oldFile), old);
  EXPECT_EQ(Entries(oldFolder), QStringList{"page.html"}) << "no temporary file left behind";
  if (fault == Fault::FolderGone) {
    EXPECT_FALSE(QFileInfo::exists(folder)) << "the save made no folder";
  }

  {  // Closing asks; Cancel keeps the window.
    ModalAnswerer answers;
    answers.QueueButton(QStringLiteral("ｷｬﾝｾﾙ"));
    Frame()->RouteCommand(ID_FILE_CLOSE);
    Settle();
    ASSERT_EQ(answers.texts.size(), 1);
    EXPECT_TRUE(answers.texts[0].endsWith(QStringLiteral("」への変更を保存しますか?")));
    EXPECT_EQ(ChildTitles(), QStringList{"page.html"});
  }
  {  // Yes tries again, fails again, and the window stays.
    ModalAnswerer answers;
    answers.QueueButton(QStringLiteral("はい"));
    Frame()->RouteCommand(ID_FILE_CLOSE);
    Settle();
    ASSERT_EQ(answers.texts.size(), 2);
    EXPECT_TRUE(answers.texts[1].contains(QStringLiteral("保存できませんでした")));
    EXPECT_EQ(ChildTitles(), QStringList{"page.html"});
    EXPECT_TRUE(doc->IsModified());
  }
  {  // No closes without writing.
    ModalAnswerer answers;
    answers.QueueButton(QStringLiteral("いいえ"));
    Frame()->RouteCommand(ID_FILE_CLOSE);
    Settle();
    EXPECT_EQ(answers.texts.size(), 1);
    EXPECT_TRUE(ChildTitles().isEmpty());
  }
  EXPECT_EQ(ReadBytes(oldFile), old);
  EXPECT_EQ(Entries(oldFolder), QStringList{"page.html"});
}

const FaultCase kFaults[] = {
    {"FolderGone", Fault::FolderGone},
    {"ReadOnlyFile", Fault::ReadOnlyFile},
    {"DiskFull", Fault::DiskFull},
};

// The names become part of the test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Faults, FailedSave, testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- saves where renaming a new file over the old one would change it

enum class Kept { HardLink, FolderNotWritable, AnotherUsersFile };

struct KeptCase {
  const char* name;
  Kept kept;
};

void PrintTo(const KeptCase& c, std::ostream* os) { *os << c.name; }

class SaveThroughTheProgram : public AppTest, public testing::WithParamInterface<KeptCase> {};

// Renaming a new file into place would cut a hard link, need a writable folder, or pass the file
// to the user running the program. Each case makes one of these matter, and the save must still
// succeed without a message and keep owner, group and mode.
TEST_P(SaveThroughTheProgram, KeepsTheFileWhatItWas) {
  const Kept kept = GetParam().kept;
  const QString folder = m_dir.filePath("site");
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString file = folder + "/page.html";
  const QString other = m_dir.filePath("other-name.html");
  ASSERT_TRUE(WriteBytes(file, "<HTML>\r\n<BODY>old</BODY>\r\n"));
  std::unique_ptr<TestUser> owner;
  std::unique_ptr<WriteProtected> protect;
  switch (kept) {
    case Kept::HardLink:
      ASSERT_EQ(::link(QFile::encodeName(file), QFile::encodeName(other)), 0);
      break;
    case Kept::FolderNotWritable:
      break;  // protected once the program has it open
    case Kept::AnotherUsersFile:
      owner = std::make_unique<TestUser>("lbtd");
      if (!owner->Ready()) GTEST_SKIP() << owner->Why();
      // Giving a file away normally takes root rights. It is done before the first stat, so that
      // the other user is the owner the save has to keep.
      ASSERT_EQ(::chown(QFile::encodeName(file), owner->Uid(), owner->Gid()), 0);
      break;
  }
  struct stat before {};
  ASSERT_EQ(::stat(QFile::encodeName(file), &before), 0);
  ASSERT_TRUE(Start({file}));
  if (kept == Kept::FolderNotWritable) {
    protect = std::make_unique<WriteProtected>(folder.toStdString());
    if (!protect->Ready()) GTEST_SKIP() << protect->Why();
  }
  CLumbrelDoc* doc = View()->GetDocument();
  CHtmlEdit& edit = View()->GetEdit();
  edit.SetSel(0, 0);
  QTest::keyClicks(&edit, "Z");
  ASSERT_TRUE(doc->IsModified());

  ModalAnswerer answers;
  Frame()->RouteCommand(ID_FILE_SAVE);
  Settle();
  // The text is fetched with value(0), which gives an empty string for an empty list where an
  // index would be out of range.
  EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.value(0).toStdString();
  EXPECT_FALSE(doc->IsModified());
  const std::string saved = "Z<HTML>\r\n<BODY>old</BODY>\r\n";
  EXPECT_EQ(ReadBytes(file), saved);
  struct stat after {};
  ASSERT_EQ(::stat(QFile::encodeName(file), &after), 0);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
  EXPECT_EQ(after.st_mode, before.st_mode);
  if (kept == Kept::HardLink) {
    EXPECT_EQ(ReadBytes(other), saved) << "the other name is the same file still";
    // The same inode shows that the bytes were written into the existing file. With a new one, the
    // other name would still hold the old text.
    EXPECT_EQ(after.st_ino, before.st_ino);
  }
  EXPECT_EQ(Entries(folder), QStringList{"page.html"});
  EXPECT_TRUE(Entries(SafeCopyFolder()).isEmpty()) << "the safe copy is dropped";
}

const KeptCase kKept[] = {
    {"HardLink", Kept::HardLink},
    {"FolderNotWritable", Kept::FolderNotWritable},
    {"AnotherUsersFile", Kept::AnotherUsersFile},
};

INSTANTIATE_TEST_SUITE_P(Cases, SaveThroughTheProgram, testing::ValuesIn(kKept),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the text limit

using TextLimitFiles = AppTest;

TEST_F(TextLimitFiles, HundredMegabyteFileOpensAndSavesByteForByte) {
  const std::string bytes = MakeBigHtml(100'000'000, true);
  const QString file = m_dir.filePath("big.html");
  ASSERT_TRUE(WriteBytes(file, bytes));
  ASSERT_TRUE(Start({file}));
  CLumbrelDoc* doc = View()->GetDocument();
  // The length in the editor equals the file size only if nothing was converted or dropped on the
  // way in.
  ASSERT_EQ(View()->GetEdit().GetTextLength(), static_cast<Position>(bytes.size()));
  EXPECT_TRUE(View()->GetEdit().TextView() == bytes);
  EXPECT_FALSE(doc->IsModified());

  // Saved under another name, so the comparison cannot succeed by reading the original that was
  // never written.
  const QString copy = m_dir.filePath("copy.html");
  ASSERT_TRUE(doc->Save(copy));
  EXPECT_TRUE(ReadBytes(copy) == bytes);
  EXPECT_FALSE(doc->IsModified());
}

TEST_F(TextLimitFiles, FileOverTheLimitIsRefusedAndLeftAsItIs) {
  ASSERT_TRUE(Start());
  // Sparse: past the limit by one byte without writing the bytes.
  const QString file = m_dir.filePath("huge.html");
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Growing the file by resize leaves its contents to read as zeros. It ends up at 134,217,729
    // bytes, one more than the limit the message must name.
    ASSERT_TRUE(f.resize(qint64(kTextLimit) + 1));
  }
  ModalAnswerer answers;
  EXPECT_EQ(m_app->DocManager()->OpenDocumentFile(file), nullptr);
  Settle();
  ASSERT_EQ(answers.texts.size(), 1);
  EXPECT_TRUE(answers.texts[0].contains(QStringLiteral("大きすぎる"))) << answers.texts[0].toStdString();
  EXPECT_TRUE(answers.texts[0].contains(QStringLiteral("134,217,728")));
  // The untitled window from Start is the only one left, so the refused open has taken its own
  // window away again or never made one.
  EXPECT_EQ(ChildTitles(), QStringList{"無題1"}) << "no half-made window";
  EXPECT_EQ(QFileInfo(file).size(), qint64(kTextLimit) + 1);
}

}  // namespace
}  // namespace lumbrel::test
