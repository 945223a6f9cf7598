// SPDX-License-Identifier: GPL-3.0-or-later
// Recovery journals in the running program: when they are written and
// removed, and what the next start offers from the journals of a copy that
// was killed, answered as a user would.
#include <QDir>
#include <QFileInfo>
#include <QStatusBar>
#include <QTest>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/recovery_journals.h"
#include "app_fixture.h"
#include "editor/recovery_journal.h"
#include "editor/ui/dialog_answerer.h"
#include "editor/ui/html_edit.h"
#include "editor/ui/lumbrel_doc.h"
#include "file/file_digest.h"
#include "res/command_table.h"

namespace lumbrel::test {
namespace {

// Rebuilds the text a journal stands for. The base comes in by value and is edited in place, one
// callback for each edit, with positions counted in bytes of the std::string. The caller picks the
// base: the file's text or the journal's own snapshot.
std::string Replayed(const DecodedJournal& j, std::string text) {
  ReplayEdits(j.edits, text.size(), [&](const JournalEdit& e) {
    if (e.insert) text.insert(e.position, e.text);
    else text.erase(e.position, e.length);
  });
  return text;
}

// The title is taken from the file name, so an empty path leaves it empty and a test of an
// untitled document must set its own. Anchor and caret are byte offsets into the recovered text.
JournalState StateOf(const QString& path, std::int64_t writtenAtMs, std::int64_t anchor, std::int64_t caret) {
  JournalState s;
  s.writtenAtMs = writtenAtMs;
  s.anchor = anchor;
  s.caret = caret;
  s.encoding = "UTF-8";
  s.path = path.toStdString();
  s.title = QFileInfo(path).fileName().toStdString();
  return s;
}

// A journal on a snapshot.
std::string OnText(std::string_view text, const JournalState& s) {
  // The text sits between the frame's head and tail, and the state goes in last. Cutting bytes off
  // the end therefore damages the journal's final part.
  const JournalFrame f = TextBaseFrame(text);
  std::string bytes = JournalStart() + f.head + std::string(text) + f.tail;
  AppendState(bytes, s);
  return bytes;
}

// A journal on a file as it is now, with text appended at its end.
std::string OnFile(const QString& path, const QByteArray& bytes, std::string_view typed, const JournalState& s) {
  // Size and digest come from the bytes passed in, not from the disk. A test can thus rewrite the
  // file afterwards and have a journal whose base no longer matches it.
  JournalBase b;
  b.isFile = true;
  b.path = path.toStdString();
  b.size = static_cast<std::uint64_t>(bytes.size());
  b.sha256 = DigestBytes(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  b.encoding = "UTF-8";
  b.textSize = b.size;  // lines that end with CR LF
  std::string out = JournalStart() + FileBaseRecord(b);
  // The insert goes at the end of the base: after the 14 bytes of "<P>saved</P>\r\n" it lands at
  // position 14.
  AppendInsert(out, static_cast<std::uint64_t>(bytes.size()), typed);
  AppendState(out, s);
  return out;
}

// Keeps the journals in a folder under the test's own directory, so that a second start within one
// test finds what the first left there. Orphans are put there before the program starts, since the
// start is what looks for them. The waiting helpers poll with the event loop running and return
// false on a timeout, so their result has to be checked.
class RecoveryTest : public AppTest {
 protected:
  QString Journals() const { return m_dir.filePath("state/lumbrel"); }
  QString JournalPath(const QString& name) const { return QDir(Journals()).filePath(name); }
  bool StartWithJournals(const QStringList& args = {}) {
    AppOptions o = TestOptions();
    o.journalFolder = Journals();
    return Start(args, o);
  }
  // A folder that does not exist lists as empty, so "no journals" holds also before the folder is
  // made.
  QStringList JournalFiles() const { return QDir(Journals()).entryList({"*.journal"}, QDir::Files); }
  DecodedJournal ReadJournal(const QString& name) const {
    QFile f(JournalPath(name));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray b = f.readAll();
    return DecodeJournal(std::string_view(b.constData(), static_cast<size_t>(b.size())));
  }
  // Waits for the journals to be written (or removed), n of them.
  bool WaitForJournals(qsizetype n) {
    // Flush is called on every poll, so the wait does not rest on the journals' own timers alone.
    return QTest::qWaitFor(
        [&] {
          m_app->Journals()->Flush();
          return JournalFiles().size() == n;
        },
        4000);
  }
  // Waits until the one journal there reads back as `text`.
  bool WaitForText(const std::string& fileText, const std::string& text) {
    // Holds only when exactly one journal is there. A journal based on the file is replayed onto
    // fileText, one with a snapshot onto its own text, so callers that expect a snapshot pass an
    // empty fileText.
    return QTest::qWaitFor(
        [&] {
          m_app->Journals()->Flush();
          const QStringList files = JournalFiles();
          if (files.size() != 1) return false;
          const DecodedJournal j = ReadJournal(files.front());
          return j.reading == JournalReading::Read && Replayed(j, j.base.isFile ? fileText : j.base.text) == text;
        },
        4000);
  }
  // The selection is first put at the end of the text, so what is typed lands after everything
  // else wherever the caret was.
  void Type(const char* text) {
    View()->GetEdit().SetSel(-1, -1);
    View()->GetEdit().ReplaceSel(text, true);
  }
  // A journal as a killed copy leaves it: its session's lock is not held.
  void LeaveOrphan(const QString& name, const std::string& bytes) {
    // A failed ASSERT here leaves only this helper, not the test that called it; the failure is
    // still recorded. The bytes are written by length because a journal may hold NULs.
    ASSERT_TRUE(QDir().mkpath(Journals()));
    QFile f(JournalPath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
  }
  // Finds a document by its full path. A text recovered into a window without a path is not found
  // this way and gives null, as does a file that is not open.
  CLumbrelDoc* DocOf(const QString& path) const {
    for (CLumbrelDoc* d : m_app->DocManager()->Documents())
      if (d->GetPathName() == path) return d;
    return nullptr;
  }
};

TEST_F(RecoveryTest, AJournalIsKeptOnlyWhileTheDocumentIsModified) {
  const QString file = WriteFile("page.html", "<P>a</P>\r\n");
  ASSERT_TRUE(StartWithJournals({file}));
  // That nothing is written can only be shown by leaving time in which it could have been.
  QTest::qWait(1500);
  EXPECT_TRUE(JournalFiles().isEmpty()) << "nothing for an unmodified document";

  Type("xyz");
  EXPECT_TRUE(JournalFiles().isEmpty()) << "not written on the keystroke";
  ASSERT_TRUE(WaitForJournals(1));
  const QString name = JournalFiles().front();
  const DecodedJournal j = ReadJournal(name);
  ASSERT_EQ(j.reading, JournalReading::Read);
  ASSERT_TRUE(j.base.isFile) << "the file is the base, not a copy of it";
  EXPECT_EQ(j.base.path, file.toStdString());
  // "<P>a</P>" is 8 bytes and CR LF 2, so the base has 10; the three typed letters put the caret
  // at 13.
  EXPECT_EQ(j.base.size, 10u);
  EXPECT_EQ(Replayed(j, "<P>a</P>\r\n"), "<P>a</P>\r\nxyz");
  EXPECT_EQ(j.state.path, file.toStdString());
  EXPECT_EQ(j.state.caret, 13);
  EXPECT_EQ(j.state.encoding, "UTF-8");
  struct stat st{};
  ASSERT_EQ(stat(QFile::encodeName(JournalPath(name)).constData(), &st), 0);
  // The journal holds the user's text, so the file is open to its owner alone, and so is the
  // folder below.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(stat(QFile::encodeName(Journals()).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // More typing is appended: the journal grows by what was typed.
  const qint64 before = QFileInfo(JournalPath(name)).size();
  Type("!");
  ASSERT_TRUE(WaitForText("<P>a</P>\r\n", "<P>a</P>\r\nxyz!"));
  EXPECT_EQ(JournalFiles().front(), name);
  // One typed character has to fit, with its record and the new state, within 200 bytes, in the
  // same journal file as before.
  EXPECT_LT(QFileInfo(JournalPath(name)).size() - before, 200);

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
    // The journal must be seen first, or the wait for none after the action would pass without
    // showing a removal.
    ASSERT_TRUE(WaitForJournals(1)) << c.name;
    c.act();
    EXPECT_FALSE(View()->GetDocument()->IsModified()) << c.name;
    EXPECT_TRUE(WaitForJournals(0)) << c.name;
  }
  // Typed after a save: the saved file is the base now.
  Type("#");
  // Of the two marks, one was typed before the cases and one was saved by the first case; the
  // second case undid its own.
  ASSERT_TRUE(WaitForText("<P>a</P>\r\nxyz!!", "<P>a</P>\r\nxyz!!#"));
  // Though not this one: read back, the file would end its last line.
  EXPECT_FALSE(ReadJournal(JournalFiles().front()).base.isFile);
  // Closed without saving: the user chose to drop the text.
  DialogAnswerer answers;
  // The button is queued before the command, because the prompt opens while the command runs.
  answers.QueueButtons({"いいえ"});
  Frame()->RouteCommand(ID_FILE_CLOSE);
  Settle();
  EXPECT_TRUE(WaitForJournals(0));
}

TEST_F(RecoveryTest, AJournalStartsOnASnapshotWhenItsFileChangesOrItsEditsGrow) {
  const QString file = WriteFile("page.html", "<P>a</P>\r\n");
  ASSERT_TRUE(StartWithJournals({file}));
  // Short delays let the journal follow each keystroke closely enough to check it step by step.
  m_app->Journals()->SetDelays(20, 100);
  Type("b");
  ASSERT_TRUE(WaitForText("<P>a</P>\r\n", "<P>a</P>\r\nb"));
  EXPECT_TRUE(ReadJournal(JournalFiles().front()).base.isFile);

  // Another program rewrites the file under the modified document: the
  // edits would not fit those bytes, so the text goes in whole.
  WriteFile("page.html", "something else entirely\r\n");
  Type("c");
  // The empty file text makes this hold for a snapshot: edits on the file's old bytes would not
  // give the whole text back.
  ASSERT_TRUE(WaitForText("", "<P>a</P>\r\nbc"));
  EXPECT_FALSE(ReadJournal(JournalFiles().front()).base.isFile);

  // Edits past the size the journal allows start it again on the text.
  m_app->Journals()->SetCompaction(64, 64);
  std::string text = "<P>a</P>\r\nbc";
  // Forty inserts of 3 bytes make 120 bytes of typed text. Restarting on a snapshot folds the
  // earlier inserts into the base, so fewer than forty edits are left to replay.
  for (int i = 0; i < 40; ++i) {
    Type("<B>");
    text += "<B>";
  }
  ASSERT_TRUE(WaitForText("", text));
  const DecodedJournal j = ReadJournal(JournalFiles().front());
  EXPECT_LT(j.edits.size(), 40u) << "compacted";
  EXPECT_EQ(Replayed(j, j.base.text), text);
}

TEST_F(RecoveryTest, TheNextStartOffersWhatAKilledCopyLeft) {
  struct Case {
    const char* name;
    const char* answer;
    bool recovered;
    bool journalStays;
  };
  // Recovering and discarding both end the old journal, the first only after a save; putting it
  // off must keep it for a later start.
  const Case cases[] = {
      {"recover", "復元", true, false},
      {"discard", "破棄", false, false},
      {"later", "後で", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QByteArray saved = "<P>saved</P>\r\n";
    const QString file = WriteFile(QStringLiteral("%1.html").arg(c.name), saved);
    // The time is made in local time and expected back in local time, so the zone does not matter.
    // Anchor 14 is the end of the saved line; caret 20 is six bytes on, past "<P>" and one
    // character of three bytes in UTF-8.
    const JournalState s =
        StateOf(file, QDateTime(QDate(2026, 5, 4), QTime(3, 2, 1)).toMSecsSinceEpoch(), 14, 20);
    LeaveOrphan("999999-dead-1.journal", OnFile(file, saved, "<P>未保存の行</P>\r\n", s));
    const std::string recovered = "<P>saved</P>\r\n<P>未保存の行</P>\r\n";

    DialogAnswerer answers;
    // The answer has to be waiting before the start, since the question comes up by itself once
    // the program runs.
    answers.QueueButtons({c.answer});
    ASSERT_TRUE(StartWithJournals());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !answers.boxes.empty(); }, 3000));
    const std::string& text = answers.boxes[0].text;
    EXPECT_NE(text.find(QDir::toNativeSeparators(file).toStdString()), std::string::npos) << text;
    EXPECT_NE(text.find("2026/05/04 03:02:01"), std::string::npos) << text;
    Settle();
    m_app->Journals()->Flush();
    CLumbrelDoc* doc = DocOf(file);
    // Only a recovered text brings a document with this path. The program was started without a
    // file, so nothing else opens it.
    ASSERT_EQ(doc != nullptr, c.recovered);
    EXPECT_EQ(QFileInfo::exists(JournalPath("999999-dead-1.journal")), c.journalStays);
    if (doc) {
      CHtmlEdit& edit = doc->GetFirstView()->GetEdit();
      EXPECT_EQ(edit.GetText(), recovered) << "byte for byte";
      EXPECT_TRUE(doc->IsModified());
      EXPECT_EQ(edit.SendScintilla(QsciScintillaBase::SCI_GETANCHOR), 14);
      EXPECT_EQ(edit.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS), 20);
      // Recovery changes only the text in the window; the disk keeps the old bytes until the save
      // below.
      EXPECT_EQ(ReadFile(file), saved) << "the file itself is not touched";
      // The old journal is this copy's now, beside the text's own, and both
      // go only when the text is saved.
      ASSERT_TRUE(WaitForJournals(2)) << JournalFiles().join(' ').toStdString();
      EXPECT_TRUE(m_app->Journals()->FindOrphans().empty()) << "no other start is offered them meanwhile";
      ASSERT_TRUE(m_app->DocManager()->DoFileSave(doc));
      EXPECT_TRUE(WaitForJournals(0)) << JournalFiles().join(' ').toStdString();
      EXPECT_EQ(ReadFile(file).toStdString(), recovered);
    } else {
      EXPECT_EQ(JournalFiles().size(), c.journalStays ? 1 : 0) << JournalFiles().join(' ').toStdString();
    }
    m_app->DocManager()->CloseAllDocuments();
    m_app.reset();
    // Only "later" still has its journal by now. Left there, it would outlast its own case.
    QFile::remove(JournalPath("999999-dead-1.journal"));
  }
}

// A copy that is killed leaves its journal as it is: taken from the running
// copy before it closes, and left for the next start.
TEST_F(RecoveryTest, ARecoveredTextIsSavedInItsEncodingAndLineEnds) {
  struct Case {
    const char* name;
    QByteArray file;
    const char* typed;
    bool deleteFile;  // under the modified document: the journal takes a snapshot
    QByteArray saved;
  };
  // Typed bytes are UTF-8, as the editor holds them, and have to come out in the file's encoding:
  // e3 81 82 is expected as 82 a0 in Shift_JIS and a4 a2 in EUC-JP. The LF cases also show that no
  // CR is added.
  const Case cases[] = {
      {"Shift_JIS", "<META charset=\"Shift_JIS\">\r\n<P>\x93\xfa\x96\x7b\x8c\xea</P>\r\n", "\xe3\x81\x82", false,
       "<META charset=\"Shift_JIS\">\r\n<P>\x93\xfa\x96\x7b\x8c\xea</P>\r\n\x82\xa0"},
      {"LF", "<P>a</P>\n<P>b</P>\n", "c", false, "<P>a</P>\n<P>b</P>\nc"},
      {"EUC-JP, file deleted", "<META charset=\"EUC-JP\">\n<P>\xc6\xfc\xcb\xdc\xb8\xec</P>\n", "\xe3\x81\x82", true,
       "<META charset=\"EUC-JP\">\n<P>\xc6\xfc\xcb\xdc\xb8\xec</P>\n\xa4\xa2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString file = WriteFile("page.html", c.file);
    ASSERT_TRUE(StartWithJournals({file}));
    m_app->Journals()->SetDelays(20, 100);
    // Noted while the file is still open, to compare with what recovery restores, also where the
    // file itself is gone by then.
    const QString encoding = QString::fromStdString(View()->GetDocument()->GetEncoding().name);
    Type(c.typed);
    ASSERT_TRUE(WaitForJournals(1));
    if (c.deleteFile) {
      QFile::remove(file);
      // A letter typed and taken back: the next write finds the file gone.
      Type("x");
      CHtmlEdit& edit = View()->GetEdit();
      // The x is a single byte at the end, so selecting the last position and replacing it with
      // nothing brings the text back to what was typed.
      edit.SetSel(edit.GetTextLength() - 1, edit.GetTextLength());
      edit.ReplaceSel("", true);
      ASSERT_TRUE(QTest::qWaitFor(
          [&] {
            m_app->Journals()->Flush();
            return !ReadJournal(JournalFiles().front()).base.isFile;
          },
          3000));
    }
    // Copied while the program still runs, because closing without saving removes its own journal.
    // The new name belongs to no held session. QFile::copy does not overwrite, so the previous
    // round's save must have cleared that name.
    ASSERT_TRUE(QFile::copy(JournalPath(JournalFiles().front()), JournalPath("999999-dead-1.journal")));
    {
      // This answerer lives only for the closing prompt, so its answer cannot mix with those for
      // the next start.
      DialogAnswerer no;
      no.QueueButtons({"いいえ"});
      m_app->DocManager()->CloseAllDocuments();
      m_app.reset();
    }

    DialogAnswerer answers;
    answers.QueueButtons({"復元"});
    ASSERT_TRUE(StartWithJournals());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !answers.boxes.empty(); }, 3000));
    Settle();
    CLumbrelDoc* doc = DocOf(file);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(QString::fromStdString(doc->GetEncoding().name), encoding);
    ASSERT_TRUE(m_app->DocManager()->DoFileSave(doc));
    EXPECT_EQ(ReadFile(file), c.saved) << "byte for byte, in the file's encoding and line ends";
    m_app->DocManager()->CloseAllDocuments();
    m_app.reset();
    // The next round writes the same name in another encoding and must start from its own bytes.
    QFile::remove(file);
  }
}

TEST_F(RecoveryTest, TwoJournalsOfOneFileComeBackInTwoWindows) {
  const QByteArray saved = "<P>saved</P>\r\n";
  const QString file = WriteFile("page.html", saved);
  LeaveOrphan("1-a-1.journal", OnFile(file, saved, "first", StateOf(file, 1000, 0, 0)));
  LeaveOrphan("2-b-1.journal", OnFile(file, saved, "second", StateOf(file, 2000, 0, 0)));
  LeaveOrphan("3-c-1.journal", OnText("third", StateOf(file, 3000, 0, 0)));
  DialogAnswerer answers;
  answers.QueueButtons({"復元", "復元", "復元"});
  // The file is also named on the command line, so a window with its unchanged text is already
  // there to take the first journal.
  ASSERT_TRUE(StartWithJournals({file}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return answers.boxes.size() == 3; }, 3000));
  Settle();
  const QList<CLumbrelDoc*> docs = m_app->DocManager()->Documents();
  ASSERT_EQ(docs.size(), 3);
  // The file's window as it was read takes the first; each other text
  // has a window of its own.
  EXPECT_EQ(docs[0]->GetFirstView()->GetEdit().GetText(), "<P>saved</P>\r\nfirst");
  EXPECT_EQ(docs[0]->GetPathName(), file);
  EXPECT_EQ(docs[1]->GetFirstView()->GetEdit().GetText(), "<P>saved</P>\r\nsecond");
  EXPECT_EQ(docs[2]->GetFirstView()->GetEdit().GetText(), "third");
  EXPECT_EQ(docs[1]->GetTitle(), "page.html (復元2)");
  EXPECT_EQ(docs[2]->GetTitle(), "page.html (復元3)");
  EXPECT_TRUE(docs[1]->GetPathName().isEmpty()) << "saving it asks for a name";
  for (CLumbrelDoc* d : docs) EXPECT_TRUE(d->IsModified());
  m_app->Journals()->Flush();
  // Three old journals and one new one for each of the three modified windows.
  EXPECT_EQ(JournalFiles().size(), 6) << "the old journals stay until saved";
}

TEST_F(RecoveryTest, AnUntitledDocumentAndAFileThatIsGoneComeBackToo) {
  JournalState untitled = StateOf(QString(), 1000, 0, 0);
  // With no path to name it by, the title is what the question shows the user.
  untitled.title = "無題3";
  const QString gone = m_dir.filePath("gone.html");
  LeaveOrphan("1-a-1.journal", OnText("<HTML>\r\n", untitled));
  LeaveOrphan("2-b-7.journal", OnText("only here", StateOf(gone, 2000, 0, 0)));
  DialogAnswerer answers;
  answers.QueueButtons({"復元", "復元"});
  ASSERT_TRUE(StartWithJournals());
  ASSERT_TRUE(QTest::qWaitFor([&] { return answers.boxes.size() == 2; }, 3000));
  Settle();
  EXPECT_NE(answers.boxes[0].text.find("無題3"), std::string::npos) << "the older first";
  const QList<CLumbrelDoc*> docs = m_app->DocManager()->Documents();
  // The start-up's empty document comes first, so the recovered ones are at 1 and 2, in the order
  // of their times.
  ASSERT_EQ(docs.size(), 3);
  EXPECT_EQ(docs[1]->GetFirstView()->GetEdit().GetText(), "<HTML>\r\n");
  EXPECT_EQ(docs[2]->GetFirstView()->GetEdit().GetText(), "only here");
  EXPECT_EQ(docs[2]->GetPathName(), gone);
  // Save makes the file that was gone.
  EXPECT_TRUE(m_app->DocManager()->DoFileSave(docs[2]));
  EXPECT_EQ(ReadFile(gone), "only here");
}

TEST_F(RecoveryTest, AJournalThatCannotBeUsedIsLeftWhereItIsAndToldOfOnce) {
  const QByteArray saved = "<P>saved</P>\r\n";
  const QString file = WriteFile("page.html", saved);
  const QString changed = WriteFile("changed.html", saved);
  std::string torn = OnText("text", StateOf(file, 1, 0, 0));
  // Three bytes short, the journal breaks off inside its last part and cannot be read whole.
  torn.resize(torn.size() - 3);
  std::string newer = OnText("text", StateOf(file, 1, 0, 0));
  // Changing this byte has the journal taken for one of another version, as the message checked
  // below says.
  newer[8] = 3;
  struct Case {
    const char* name;
    std::string bytes;
    std::function<void(const QString&)> spoil;
  };
  const Case cases[] = {
      {"3-torn-1.journal", torn, {}},
      {"4-newer-1.journal", newer, {}},
      {"5-foreign-1.journal", OnText("x", StateOf(file, 1, 0, 0)),
       [](const QString& p) {
         // Giving a file to another user takes root, so this case can only be set up with those
         // rights.
         const passwd* nobody = ::getpwnam("nobody");
         ASSERT_NE(nobody, nullptr);
         ASSERT_EQ(::chown(QFile::encodeName(p).constData(), nobody->pw_uid, nobody->pw_gid), 0);
       }},
      {"6-changed-1.journal", OnFile(changed, saved, "lost?", StateOf(changed, 1, 0, 0)), {}},
  };
  for (const Case& c : cases) {
    LeaveOrphan(c.name, c.bytes);
    if (c.spoil) c.spoil(JournalPath(c.name));
  }
  WriteFile("changed.html", "<P>changed since</P>\r\n");  // the base is not there any more

  {
    DialogAnswerer answers;
    // The first box lists the three unusable journals together. The second offers the fourth,
    // which reads well, and the third says that its file has changed.
    answers.QueueButtons({"OK", "復元", "OK"});
    ASSERT_TRUE(StartWithJournals());
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.boxes.size() == 3; }, 3000));
    Settle();
    const std::string& told = answers.boxes[0].text;
    for (const char* name : {"3-torn-1.journal", "4-newer-1.journal", "5-foreign-1.journal"})
      EXPECT_NE(told.find(name), std::string::npos) << told;
    EXPECT_NE(told.find("別のﾊﾞｰｼﾞｮﾝ"), std::string::npos) << told;
    EXPECT_NE(told.find("別のﾕｰｻﾞｰ"), std::string::npos) << told;
    EXPECT_NE(answers.boxes[2].text.find("changed.html"), std::string::npos) << answers.boxes[2].text;
    // None is deleted, not even the one the user chose to recover: it may hold the only copy of
    // the text.
    for (const Case& c : cases) EXPECT_TRUE(QFileInfo::exists(JournalPath(c.name))) << c.name;
    EXPECT_EQ(DocOf(changed), nullptr) << "no edits replayed onto other bytes";
  }

  // The next start tells of them no more, and still leaves them.
  m_app->DocManager()->CloseAllDocuments();
  m_app.reset();
  DialogAnswerer again;
  // The unusable three have been told of, so one question is left. The changed file's journal was
  // kept and is therefore offered again.
  again.QueueButtons({"後で"});
  ASSERT_TRUE(StartWithJournals());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !again.boxes.empty(); }, 3000));
  Settle();
  ASSERT_EQ(again.boxes.size(), 1u);
  EXPECT_NE(again.boxes[0].text.find("changed.html"), std::string::npos) << "only the question";
  for (const Case& c : cases) EXPECT_TRUE(QFileInfo::exists(JournalPath(c.name))) << c.name;
}

TEST_F(RecoveryTest, ALiveCopysJournalIsLeftAlone) {
  // Another copy that is running holds its session's lock.
  CRecoveryJournals other(Journals());
  ASSERT_TRUE(other.IsActive());
  ASSERT_TRUE(StartWithJournals());
  Settle();
  const QString file = WriteFile("live.html", "a\r\n");
  ASSERT_NE(m_app->DocManager()->OpenDocumentFile(file), nullptr);
  Type("b");
  ASSERT_TRUE(WaitForJournals(1));

  DialogAnswerer answers;
  // Seen from the other side as well: the program's journal belongs to a session that is running,
  // so it is neither an orphan nor refused.
  EXPECT_TRUE(other.FindOrphans().empty());
  EXPECT_TRUE(other.Refused().empty());
  QTest::qWait(300);
  EXPECT_TRUE(answers.boxes.empty());
  EXPECT_EQ(JournalFiles().size(), 1);
}

TEST_F(RecoveryTest, RecoveryOffIsSaidOnceAndWritingResumesByItself) {
  const QString file = WriteFile("page.html", "<P>a</P>\r\n");
  ASSERT_TRUE(StartWithJournals({file}));
  m_app->Journals()->SetDelays(20, 100);
  // Counts the signal itself, since the status bar would look the same if the message were given
  // twice.
  int said = 0;
  QObject::connect(m_app->Journals(), &CRecoveryJournals::recoveryOff, [&] { ++said; });
  // The folder goes, and a file stands in its place: nothing can be
  // written there, whoever the user is.
  ASSERT_TRUE(QDir(Journals()).removeRecursively());
  WriteFile("state/lumbrel", "not a folder");
  // Three keystrokes with a flush after each give several failing writes, which must still lead to
  // a single notice.
  for (int i = 0; i < 3; ++i) {
    Type("x");
    QTest::qWait(200);
    m_app->Journals()->Flush();
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return said > 0; }, 3000));
  // Leaves time for a second notice to arrive before the count is checked.
  QTest::qWait(300);
  EXPECT_EQ(said, 1);
  EXPECT_NE(Frame()->statusBar()->currentMessage().indexOf("復元できません"), -1)
      << Frame()->statusBar()->currentMessage().toStdString();

  // The file has to go first: a folder cannot be made where a file of that name stands.
  QFile::remove(Journals());
  ASSERT_TRUE(QDir().mkpath(Journals()));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        m_app->Journals()->Flush();
        return JournalFiles().size() == 1;
      },
      8000))
      << "written again without another key";
  // All three letters typed while writing failed are in the new journal, though no key was pressed
  // after the folder came back.
  ASSERT_TRUE(WaitForText("<P>a</P>\r\n", "<P>a</P>\r\nxxx"));
}

}  // namespace
}  // namespace lumbrel::test
