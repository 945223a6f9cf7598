// SPDX-License-Identifier: GPL-3.0-or-later
// Recovery journals in the running program: when they are written and
// removed, and what the next start offers from the journals of a copy that
// was killed, answered as a user would.
#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <sys/stat.h>

#include "app/recovery_journals.h"
#include "app_fixture.h"
#include "editor/recovery_journal.h"
#include "editor/ui/dialog_answerer.h"
#include "editor/ui/html_edit.h"
#include "editor/ui/lumbrel_doc.h"
#include "res/command_table.h"

namespace lumbrel::test {
namespace {

class RecoveryTest : public AppTest {
 protected:
  QString Journals() const { return m_dir.filePath("state/lumbrel"); }
  bool StartWithJournals(const QStringList& args = {}) {
    AppOptions o = TestOptions();
    o.journalFolder = Journals();
    return Start(args, o);
  }
  QStringList JournalFiles() const { return QDir(Journals()).entryList({"*.journal"}, QDir::Files); }
  std::optional<JournalEntry> ReadJournal(const QString& name) const {
    QFile f(QDir(Journals()).filePath(name));
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray b = f.readAll();
    return DecodeJournal(std::string_view(b.constData(), static_cast<size_t>(b.size())));
  }
  // Waits for the journals to be written (or removed), n of them.
  bool WaitForJournals(qsizetype n) {
    return QTest::qWaitFor(
        [&] {
          m_app->Journals()->Flush();
          return JournalFiles().size() == n;
        },
        4000);
  }
  void Type(const char* text) {
    View()->GetEdit().SetSel(-1, -1);
    View()->GetEdit().ReplaceSel(text, true);
  }
  // A journal as a killed copy leaves it: its session's lock is not held.
  void LeaveOrphan(const char* name, const JournalEntry& e) {
    ASSERT_TRUE(QDir().mkpath(Journals()));
    QFile f(QDir(Journals()).filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    const std::string bytes = EncodeJournal(e);
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
  }
};

TEST_F(RecoveryTest, AJournalIsKeptOnlyWhileTheDocumentIsModified) {
  const QString file = WriteFile("page.html", "<P>a</P>\r\n");
  ASSERT_TRUE(StartWithJournals({file}));
  QTest::qWait(1500);
  EXPECT_TRUE(JournalFiles().isEmpty()) << "nothing for an unmodified document";

  Type("xyz");
  EXPECT_TRUE(JournalFiles().isEmpty()) << "not written on the keystroke";
  ASSERT_TRUE(WaitForJournals(1));
  const QString name = JournalFiles().front();
  const std::optional<JournalEntry> e = ReadJournal(name);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->text, "<P>a</P>\r\nxyz");
  EXPECT_EQ(e->path, file.toStdString());
  EXPECT_EQ(e->caret, 13);
  struct stat st{};
  ASSERT_EQ(stat(QFile::encodeName(QDir(Journals()).filePath(name)).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(stat(QFile::encodeName(Journals()).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  // The ways back to unmodified each take the journal away.
  struct Case {
    const char* name;
    std::function<void()> act;
  };
  const Case cases[] = {
      {"saved", [&] { Frame()->RouteCommand(ID_FILE_SAVE); }},
      {"undone to the saved text", [&] { View()->GetEdit().Undo(); }},
  };
  for (const Case& c : cases) {
    Type("!");
    ASSERT_TRUE(WaitForJournals(1)) << c.name;
    c.act();
    EXPECT_FALSE(View()->GetDocument()->IsModified()) << c.name;
    EXPECT_TRUE(WaitForJournals(0)) << c.name;
  }
  // Closed without saving: the user chose to drop the text.
  Type("!");
  ASSERT_TRUE(WaitForJournals(1));
  DialogAnswerer answers;
  answers.QueueButtons({"いいえ"});
  Frame()->RouteCommand(ID_FILE_CLOSE);
  Settle();
  EXPECT_TRUE(WaitForJournals(0));
}

TEST_F(RecoveryTest, TheNextStartOffersWhatAKilledCopyLeft) {
  struct Case {
    const char* name;
    const char* answer;
    bool recovered;
    bool journalStays;
  };
  const Case cases[] = {
      {"recover", "復元", true, false},
      {"discard", "破棄", false, false},
      {"later", "後で", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString file = WriteFile(QStringLiteral("%1.html").arg(c.name), "<P>saved</P>\r\n");
    JournalEntry e;
    e.writtenAtMs = QDateTime(QDate(2026, 5, 4), QTime(3, 2, 1)).toMSecsSinceEpoch();
    e.path = file.toStdString();
    e.title = QFileInfo(file).fileName().toStdString();
    e.text = "<P>saved</P>\r\n<P>未保存の行</P>\r\n";
    e.anchor = 14;
    e.caret = 20;
    LeaveOrphan("999999-dead-1.journal", e);

    DialogAnswerer answers;
    answers.QueueButtons({c.answer});
    ASSERT_TRUE(StartWithJournals());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !answers.boxes.empty(); }, 3000));
    const std::string& text = answers.boxes[0].text;
    EXPECT_NE(text.find(QDir::toNativeSeparators(file).toStdString()), std::string::npos) << text;
    EXPECT_NE(text.find("2026/05/04 03:02:01"), std::string::npos) << text;
    Settle();
    m_app->Journals()->Flush();
    CLumbrelDoc* doc = nullptr;
    for (CLumbrelDoc* d : m_app->DocManager()->Documents())
      if (d->GetPathName() == file) doc = d;
    ASSERT_EQ(doc != nullptr, c.recovered);
    if (doc) {
      CHtmlEdit& edit = doc->GetFirstView()->GetEdit();
      EXPECT_EQ(edit.GetText(), e.text) << "byte for byte";
      EXPECT_TRUE(doc->IsModified());
      EXPECT_EQ(edit.SendScintilla(QsciScintillaBase::SCI_GETANCHOR), 14);
      EXPECT_EQ(edit.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS), 20);
      EXPECT_EQ(ReadFile(file), "<P>saved</P>\r\n") << "the file itself is not touched";
    }
    EXPECT_EQ(QFileInfo::exists(QDir(Journals()).filePath("999999-dead-1.journal")), c.journalStays);
    // A recovered text is journalled again by this copy.
    EXPECT_EQ(JournalFiles().size(), (c.recovered || c.journalStays) ? 1 : 0) << JournalFiles().join(' ').toStdString();
    m_app->DocManager()->CloseAllDocuments();
    m_app.reset();
    QFile::remove(QDir(Journals()).filePath("999999-dead-1.journal"));
  }
}

TEST_F(RecoveryTest, AnUntitledDocumentAndAFileThatIsGoneComeBackToo) {
  JournalEntry untitled;
  untitled.writtenAtMs = 1000;
  untitled.title = "無題3";
  untitled.text = "<HTML>\r\n";
  JournalEntry gone;
  gone.writtenAtMs = 2000;
  gone.path = m_dir.filePath("gone.html").toStdString();
  gone.title = "gone.html";
  gone.text = "only here";
  LeaveOrphan("1-a-1.journal", untitled);
  LeaveOrphan("2-b-7.journal", gone);
  DialogAnswerer answers;
  answers.QueueButtons({"復元", "復元"});
  ASSERT_TRUE(StartWithJournals());
  ASSERT_TRUE(QTest::qWaitFor([&] { return answers.boxes.size() == 2; }, 3000));
  Settle();
  EXPECT_NE(answers.boxes[0].text.find("無題3"), std::string::npos) << "the older first";
  const QList<CLumbrelDoc*> docs = m_app->DocManager()->Documents();
  ASSERT_EQ(docs.size(), 3);
  EXPECT_EQ(docs[1]->GetFirstView()->GetEdit().GetText(), "<HTML>\r\n");
  EXPECT_EQ(docs[2]->GetFirstView()->GetEdit().GetText(), "only here");
  EXPECT_EQ(docs[2]->GetPathName(), m_dir.filePath("gone.html"));
  // Save makes the file that was gone.
  EXPECT_TRUE(m_app->DocManager()->DoFileSave(docs[2]));
  EXPECT_EQ(ReadFile(m_dir.filePath("gone.html")), "only here");
}

TEST_F(RecoveryTest, ADamagedJournalIsRefusedAndALiveCopysIsLeftAlone) {
  JournalEntry e;
  e.path = "/tmp/x.html";
  e.text = "text";
  std::string torn = EncodeJournal(e);
  torn.resize(torn.size() - 3);
  ASSERT_TRUE(QDir().mkpath(Journals()));
  {
    QFile f(QDir(Journals()).filePath("5-torn-1.journal"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(torn.data(), static_cast<qint64>(torn.size()));
  }
  // Another copy that is running holds its session's lock.
  CRecoveryJournals other(Journals());
  ASSERT_TRUE(other.IsActive());
  ASSERT_TRUE(StartWithJournals());
  Settle();
  EXPECT_FALSE(QFileInfo::exists(QDir(Journals()).filePath("5-torn-1.journal")));
  const QString file = WriteFile("live.html", "a\r\n");
  ASSERT_NE(m_app->DocManager()->OpenDocumentFile(file), nullptr);
  Type("b");
  ASSERT_TRUE(WaitForJournals(1));

  DialogAnswerer answers;
  EXPECT_TRUE(other.FindOrphans().empty()) << "neither the torn journal nor a live copy's";
  QTest::qWait(300);
  EXPECT_TRUE(answers.boxes.empty());
  EXPECT_EQ(JournalFiles().size(), 1);
}

}  // namespace
}  // namespace lumbrel::test
