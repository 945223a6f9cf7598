// SPDX-License-Identifier: GPL-3.0-or-later
// Files changed, replaced and deleted by another program under the running
// program's documents, and Save over such a file; the boxes are answered as
// a user would.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <cstdio>

#include "app_fixture.h"
#include "editor/ui/dialog_answerer.h"
#include "editor/ui/html_edit.h"
#include "editor/ui/lumbrel_doc.h"
#include "res/command_table.h"

namespace lumbrel::test {
namespace {

// Checks what the running program does when another program changes a file it has open, and how
// Save treats such a file. ChangeOnDisk makes the change with plain file calls, outside the
// document code. WaitForBoxes then runs the event loop until the program's question has come up,
// and the DialogAnswerer presses the queued button and records the box text. A test that needs a
// certain answer queues it before the change, because the box can appear as soon as events are
// handled.
enum class Disk { Rewrite, RenameOver, Delete, Folder };

// Another program's change to path: written in place, written beside and
// renamed over, removed, or removed and a folder made in its place.
void ChangeOnDisk(const QString& path, Disk how, const QByteArray& bytes) {
  // Folder takes the same first step as Delete, since mkdir fails while a file still holds the
  // name.
  if (how == Disk::Delete || how == Disk::Folder) {
    ASSERT_TRUE(QFile::remove(path));
    if (how == Disk::Folder) {
      ASSERT_TRUE(QDir().mkdir(path));
    }
    return;
  }
  // RenameOver writes case3.html.new beside case3.html, so the rename stays within one folder and
  // swaps in a complete file.
  const QString target = how == Disk::Rewrite ? path : path + ".new";
  QFile f(target);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
  f.close();
  if (how == Disk::RenameOver) {
    // QFile::rename refuses to replace an existing file; std::rename puts the new file in place of
    // the old one in a single step.
    ASSERT_EQ(std::rename(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()), 0);
  }
}

class DiskChangeTest : public AppTest {
 protected:
  CLumbrelDoc* Doc() const { return View()->GetDocument(); }
  std::string Text() const { return View()->GetEdit().GetText(); }
  void Type(const char* text) {
    // Puts the caret at the end, so typing X into "old\r\n" gives "old\r\nX".
    View()->GetEdit().SetSel(-1, -1);
    View()->GetEdit().ReplaceSel(text, true);
  }
  // Waits for the box count to reach n.
  static bool WaitForBoxes(const DialogAnswerer& answers, size_t n) {
    // Polls while handling events and gives up after three seconds. The count is the total since
    // the answerer was made, not the number of new boxes.
    return QTest::qWaitFor([&] { return answers.boxes.size() >= n; }, 3000);
  }
};

TEST_F(DiskChangeTest, AChangeOnDiskIsAskedAboutAndAnswered) {
  struct Case {
    const char* name;
    bool typedFirst;
    Disk how;
    const char* answer;
    // Only a part of the message; the file name before it differs from case to case and is checked
    // separately.
    const char* boxSays;
    std::string text;
    bool modified;
  };
  const char* const reloadAsk = "」はほかのﾌﾟﾛｸﾞﾗﾑによって変更されました。\n読み込み直しますか?";
  const char* const modifiedAsk = "この文書には保存していない変更があります。読み込み直すと、その変更は失われます。";
  const char* const deletedTell = "」はほかのﾌﾟﾛｸﾞﾗﾑによって削除されたか、名前を変更されました。";
  const char* const notAFileTell = "」はほかのﾌﾟﾛｸﾞﾗﾑによって、ﾌｫﾙﾀﾞなどﾌｧｲﾙでないものに置き換えられました。";
  // Reading again gives the disk's text and an unmodified document. Keeping leaves text and flag
  // as they were, so "typed, rewritten, kept" ends with "old\r\nX", modified. A deleted file marks
  // even an untouched document modified.
  const Case cases[] = {
      {"rewritten, read again", false, Disk::Rewrite, "はい", reloadAsk, "new\r\n", false},
      {"rewritten, kept", false, Disk::Rewrite, "いいえ", reloadAsk, "old\r\n", false},
      {"renamed over, read again", false, Disk::RenameOver, "はい", reloadAsk, "new\r\n", false},
      {"typed, rewritten, kept", true, Disk::Rewrite, "いいえ", modifiedAsk, "old\r\nX", true},
      {"typed, renamed over, read again", true, Disk::RenameOver, "はい", modifiedAsk, "new\r\n", false},
      {"deleted", false, Disk::Delete, "OK", deletedTell, "old\r\n", true},
      {"typed, deleted", true, Disk::Delete, "OK", deletedTell, "old\r\nX", true},
      // The text is all that is left: closing must ask.
      {"replaced by a folder", false, Disk::Folder, "OK", notAFileTell, "old\r\n", true},
  };
  ASSERT_TRUE(Start());
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a file of its own, since the documents of earlier cases are still open and
    // watched.
    const QString path = WriteFile(QStringLiteral("case%1.html").arg(++n), "old\r\n");
    ASSERT_NE(m_app->DocManager()->OpenDocumentFile(path), nullptr);
    if (c.typedFirst) Type("X");
    DialogAnswerer answers;
    answers.QueueButtons({c.answer});
    ChangeOnDisk(path, c.how, "new\r\n");
    ASSERT_TRUE(WaitForBoxes(answers, 1));
    // Leaves time for a second box to show up: a rewrite in place truncates and then writes, which
    // can be noticed as two changes.
    QTest::qWait(300);
    ASSERT_EQ(answers.boxes.size(), 1u) << "one change, one question";
    EXPECT_NE(answers.boxes[0].text.find(c.boxSays), std::string::npos) << answers.boxes[0].text;
    EXPECT_NE(answers.boxes[0].text.find(QFileInfo(path).fileName().toStdString()), std::string::npos);
    EXPECT_EQ(Text(), c.text);
    EXPECT_EQ(Doc()->IsModified(), c.modified);
  }
}

TEST_F(DiskChangeTest, EveryLaterReplacementIsNoticedToo) {
  // Renamed over again and again: each new file is watched in its turn.
  const QString path = WriteFile("again.html", "0\r\n");
  ASSERT_TRUE(Start({path}));
  DialogAnswerer answers;
  for (int i = 1; i <= 3; ++i) {
    answers.QueueButtons({"はい"});
    const QByteArray bytes = QByteArray::number(i) + "\r\n";
    ChangeOnDisk(path, Disk::RenameOver, bytes);
    // The answerer outlives the loop, so the third pass waits for three boxes in all.
    ASSERT_TRUE(WaitForBoxes(answers, static_cast<size_t>(i))) << i;
    EXPECT_EQ(Text(), bytes.toStdString());
  }
}

TEST_F(DiskChangeTest, SaveOverAFileChangedSinceItWasReadAsksFirst) {
  struct Case {
    const char* name;
    const char* answer;
    QByteArray onDisk;
    bool saved;
  };
  const Case cases[] = {
      {"cancel", "ｷｬﾝｾﾙ", "theirs\r\n", false},
      {"overwrite", "上書き", "old\r\nX", true},
  };
  ASSERT_TRUE(Start());
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = WriteFile(QStringLiteral("save%1.html").arg(++n), "old\r\n");
    ASSERT_NE(m_app->DocManager()->OpenDocumentFile(path), nullptr);
    Type("X");
    DialogAnswerer answers;
    // The first answer goes to the reload question, the second to the one DoFileSave asks.
    answers.QueueButtons({"いいえ", c.answer});  // keep my text, then save
    ChangeOnDisk(path, Disk::Rewrite, "theirs\r\n");
    // The reload box must be over before the save, or the queued answers would meet the wrong
    // questions.
    ASSERT_TRUE(WaitForBoxes(answers, 1));
    EXPECT_EQ(m_app->DocManager()->DoFileSave(Doc()), c.saved);
    ASSERT_EQ(answers.boxes.size(), 2u);
    EXPECT_NE(answers.boxes[1].text.find("上書きしますか?"), std::string::npos) << answers.boxes[1].text;
    EXPECT_EQ(ReadFile(path), c.onDisk);
    // After a cancel the disk keeps "theirs\r\n" and the document stays modified; after
    // overwriting it holds "old\r\nX" and the flag is cleared.
    EXPECT_EQ(Doc()->IsModified(), !c.saved);
  }
}

TEST_F(DiskChangeTest, SavingADeletedFileMakesItAgainUnasked) {
  const QString path = WriteFile("gone.html", "kept\r\n");
  ASSERT_TRUE(Start({path}));
  DialogAnswerer answers;
  ChangeOnDisk(path, Disk::Delete, {});
  ASSERT_TRUE(WaitForBoxes(answers, 1));
  EXPECT_TRUE(Doc()->IsModified());
  Frame()->RouteCommand(ID_FILE_SAVE);
  // Still only the box about the deletion: there is no other program's text left to overwrite, so
  // Save has nothing to ask.
  EXPECT_EQ(answers.boxes.size(), 1u);
  EXPECT_EQ(ReadFile(path), "kept\r\n");
  EXPECT_FALSE(Doc()->IsModified());
  // Its own save is no change by another program.
  QTest::qWait(500);
  EXPECT_EQ(answers.boxes.size(), 1u);
}

TEST_F(DiskChangeTest, OwnSavesAskNothing) {
  const QString path = WriteFile("mine.html", "a\r\n");
  ASSERT_TRUE(Start({path}));
  DialogAnswerer answers;
  for (const char* text : {"b", "c", "d"}) {
    Type(text);
    Frame()->RouteCommand(ID_FILE_SAVE);
    // Gives the watch time to notice the program's own write before the next one; without the
    // pause a wrong question could come too late to be counted.
    QTest::qWait(350);
  }
  EXPECT_EQ(ReadFile(path), "a\r\nbcd");
  // The message after << is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(answers.boxes.empty()) << answers.boxes.front().text;
}

}  // namespace
}  // namespace lumbrel::test
