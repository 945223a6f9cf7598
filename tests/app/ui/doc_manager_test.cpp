// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMdiArea>
#include <QMimeData>
#include <QSettings>
#include <QTest>
#include <QUrl>
#include <sys/stat.h>

#include "app/doc_manager.h"
#include "app/recent_file_list.h"
#include "app_fixture.h"
#include "editor/ui/html_edit.h"
#include "editor/ui/lumbrel_doc.h"
#include "res/command_table.h"

namespace lumbrel::test {
namespace {

using DocManagerTest = AppTest;

// Runs document handling through the whole program: window titles, opening files from arguments
// and by dropping, the question about unsaved changes, the recent file list, the save dialog and
// second windows. Most steps are sent as commands through RouteCommand, much as a menu would send
// them. Answers to modal boxes are queued before the command that raises them, because the box has
// to be answered before that command can finish. Settle() stands between a close and the checks on
// which windows are left.
TEST_F(DocManagerTest, UntitledDocumentsAreNumberedAndTitleTheFrame) {
  ASSERT_TRUE(Start());
  EXPECT_EQ(ChildTitles(), QStringList{"無題1"});
  EXPECT_EQ(Frame()->windowTitle(), "Lumbrel - 無題1");
  Frame()->RouteCommand(ID_FILE_NEW);
  EXPECT_EQ(ChildTitles(), (QStringList{"無題1", "無題2"}));
  EXPECT_EQ(Frame()->windowTitle(), "Lumbrel - 無題2");
  // Numbers are not reused after a close.
  Frame()->RouteCommand(ID_FILE_CLOSE);
  Settle();
  Frame()->RouteCommand(ID_FILE_NEW);
  EXPECT_EQ(ChildTitles(), (QStringList{"無題1", "無題3"}));
}

TEST_F(DocManagerTest, StartedWithAFileOpensOnlyThatFile) {
  const QString file = WriteFile("page.html", "<HTML>\r\n");
  ASSERT_TRUE(Start({file}));
  EXPECT_EQ(ChildTitles(), QStringList{"page.html"});
  EXPECT_EQ(View()->GetEdit().GetText(), "<HTML>\r\n");
  EXPECT_FALSE(View()->GetDocument()->IsModified());
}

TEST_F(DocManagerTest, StartedWithAFileThatCannotBeOpenedReportsAndEnds) {
  // A FIFO would block the open for ever if it were opened as a file; a
  // name in a folder that does not exist cannot be made a new file.
  ASSERT_EQ(::mkfifo(QFile::encodeName(FramePath("fifo.html")).constData(), 0600), 0);
  for (const char* name : {"gone/missing.html", "fifo.html"}) {
    SCOPED_TRACE(name);
    ModalAnswerer answers;
    EXPECT_FALSE(Start({FramePath(name)}));
    EXPECT_EQ(answers.texts.size(), 1);
    // value(0) gives an empty string when no box came up, so the check fails instead of reading
    // past the end of the list.
    EXPECT_TRUE(answers.texts.value(0).contains(name)) << answers.texts.value(0).toStdString();
    EXPECT_TRUE(answers.texts.value(0).contains(QStringLiteral("を開けません")));
    // The frame already exists when opening the file fails, so what is checked is that it holds no
    // document window.
    EXPECT_TRUE(Frame()->MdiArea()->subWindowList().isEmpty());
    // Ends this program before the next pass starts another.
    m_app.reset();
  }
}

TEST_F(DocManagerTest, SaveQuestionOnClose) {
  const QString file = WriteFile("q.html", "a\r\n");
  ASSERT_TRUE(Start({file}));
  // The caret goes to the end, so "b" lands after "a\r\n" and the saved file reads "a\r\nb".
  View()->GetEdit().SetSel(-1, -1);
  View()->GetEdit().ReplaceSel("b", true);
  ASSERT_TRUE(View()->GetDocument()->IsModified());

  {  // Cancel: the window stays, nothing written.
    // Each block has its own answerer, so texts and counts start from nothing for the second
    // close.
    ModalAnswerer answers;
    answers.QueueButton("ｷｬﾝｾﾙ");
    Frame()->RouteCommand(ID_FILE_CLOSE);
    Settle();
    // A document with a file is named by its full path in the question; an untitled one is named
    // by its title.
    EXPECT_EQ(answers.texts.value(0), "「" + QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath()) +
                                          "」への変更を保存しますか?");
    EXPECT_EQ(ChildTitles(), QStringList{"q.html"});
    EXPECT_EQ(ReadFile(file), "a\r\n");
  }
  {  // Yes: saved, then closed.
    ModalAnswerer answers;
    answers.QueueButton("はい");
    Frame()->RouteCommand(ID_FILE_CLOSE);
    Settle();
    // One box only: the file has a name and nobody else changed it, so saving raises no question
    // of its own.
    EXPECT_EQ(answers.answered, 1);
    EXPECT_TRUE(ChildTitles().isEmpty());
    EXPECT_EQ(ReadFile(file), "a\r\nb");
  }
}

TEST_F(DocManagerTest, DontSaveClosesWithoutWritingAndExitAsksForEachDocument) {
  ASSERT_TRUE(Start());
  View()->GetEdit().ReplaceSel("x", true);
  Frame()->RouteCommand(ID_FILE_NEW);
  View()->GetEdit().ReplaceSel("y", true);
  Frame()->RouteCommand(ID_FILE_NEW);  // 無題3 stays unmodified: not asked

  ModalAnswerer answers;
  answers.QueueButton("いいえ");
  answers.QueueButton("いいえ");
  Frame()->RouteCommand(ID_APP_EXIT);
  Settle();
  // Comparing the whole list proves both the order, oldest document first, and that the unmodified
  // 無題3 raised no question.
  EXPECT_EQ(answers.texts, (QStringList{"「無題1」への変更を保存しますか?", "「無題2」への変更を保存しますか?"}));
  EXPECT_FALSE(Frame()->isVisible());
}

TEST_F(DocManagerTest, CancelAtExitKeepsEverythingOpen) {
  ASSERT_TRUE(Start());
  View()->GetEdit().ReplaceSel("x", true);
  ModalAnswerer answers;
  answers.QueueButton("ｷｬﾝｾﾙ");
  Frame()->RouteCommand(ID_APP_EXIT);
  Settle();
  // A single cancel stops the exit as a whole, not just the closing of that document.
  EXPECT_TRUE(Frame()->isVisible());
  EXPECT_EQ(ChildTitles(), QStringList{"無題1"});
}

TEST_F(DocManagerTest, RecentFilesFourMostRecentFirst) {
  ASSERT_TRUE(Start());
  QStringList files;
  // One file more than the list holds, so f1.html must drop out and f5.html stand first.
  for (int i = 1; i <= 5; ++i) files.append(WriteFile(QStringLiteral("f%1.html").arg(i), "x\r\n"));
  for (const QString& f : files) ASSERT_NE(m_app->DocManager()->OpenDocumentFile(f), nullptr);
  const QStringList expected{files[4], files[3], files[2], files[1]};
  EXPECT_EQ(m_app->RecentFiles()->Files(), expected);
  for (int i = 0; i < kRecentFileCount; ++i) {
    // The command IDs of the entries must follow one another, as the index is simply added to the
    // first. expected has four entries, so kRecentFileCount may not be larger here.
    QAction* a = Frame()->CommandAction(ID_FILE_MRU_FILE1 + i);
    EXPECT_TRUE(a->isVisible());
    // For i = 0 this is "&1 " and the path, which makes the digit the access key.
    EXPECT_EQ(a->text(), QStringLiteral("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(expected[i])));
  }
  // Opening a listed file again moves it to the top.
  m_app->DocManager()->CloseAllDocuments();
  Settle();
  // f3.html stood third in the list before this.
  m_app->DocManager()->OpenDocumentFile(files[2]);
  EXPECT_EQ(m_app->RecentFiles()->Files().front(), files[2]);

  // The list is in the settings store for the next run.
  QSettings settings(FramePath("settings.ini"), QSettings::IniFormat);
  // A second list on the same settings file stands in for the next run; it knows only what was
  // stored.
  CRecentFileList again(&settings, kRecentFileCount);
  again.ReadList();
  EXPECT_EQ(again.Files(), m_app->RecentFiles()->Files());
}

TEST_F(DocManagerTest, RecentFilesPlaceholderIsGrayedWhileEmpty) {
  ASSERT_TRUE(Start());
  QMenu* file = Frame()->PopupMenu(IDR_LUMBRELTYPE, 0);
  ASSERT_NE(file, nullptr);
  // Reads the menu anew at each call, so the same lambda serves before and after the file is
  // opened.
  auto visibleTexts = [file] {
    QStringList out;
    for (QAction* a : file->actions())
      if (a->isVisible() && !a->isSeparator()) out.append(a->text() + (a->isEnabled() ? "" : " (grayed)"));
    return out;
  };
  EXPECT_TRUE(visibleTexts().contains("最近使ったﾌｧｲﾙ (grayed)"));
  m_app->DocManager()->OpenDocumentFile(WriteFile("r.html", ""));
  // Brings the menu up to date by hand, so the check does not depend on when the program would do
  // it itself.
  Frame()->UpdateCommandUI();
  const QStringList texts = visibleTexts();
  EXPECT_FALSE(texts.join('|').contains("最近使ったﾌｧｲﾙ"));
  EXPECT_TRUE(texts.contains("&1 " + QDir::toNativeSeparators(FramePath("r.html"))));
}

TEST_F(DocManagerTest, SaveAsAsksWithTheHtmlFilterAndMovesTheCurrentDirectory) {
  ASSERT_TRUE(Start());
  View()->GetEdit().ReplaceSel("<B>", true);
  QDir(m_dir.path()).mkdir("sub");
  const QString target = FramePath("sub/saved");
  ModalAnswerer answers;
  QStringList filters;
  answers.Queue([&](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    filters = dialog->nameFilters();
    // The name is given without an extension; the file is expected as saved.html.
    dialog->selectFile(target);
    // accept() is protected in QFileDialog, so it is called by name through the meta-object.
    QMetaObject::invokeMethod(dialog, "accept");
  });
  Frame()->RouteCommand(ID_FILE_SAVE);  // never saved: asks for a name
  Settle();
  EXPECT_EQ(filters.value(0), "HTML ﾌｧｲﾙ (*.html)");
  EXPECT_EQ(ReadFile(target + ".html"), "<B>");
  EXPECT_EQ(ChildTitles(), QStringList{"saved.html"});
  // Canonical paths resolve symbolic links, so the comparison also holds where the temporary
  // folder is reached through one.
  EXPECT_EQ(QDir::current().canonicalPath(), QDir(FramePath("sub")).canonicalPath());
}

TEST_F(DocManagerTest, DroppedFilesOpen) {
  ASSERT_TRUE(Start());
  const QString file = WriteFile("dropped.html", "<I>\r\n");
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(file)});
  // In a scroll area the viewport is the widget that receives drag and drop events, not the edit
  // itself.
  QWidget* target = View()->GetEdit().viewport();
  const QPoint at(10, 10);
  QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  // sendEvent delivers at once, so the event and the MIME data can live on the stack.
  QApplication::sendEvent(target, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  EXPECT_EQ(ChildTitles(), (QStringList{"無題1", "dropped.html"}));
  // Nothing of the drop reached the text it fell on.
  Frame()->MdiArea()->setActiveSubWindow(Frame()->MdiArea()->subWindowList().front());
  // The first window was made active just before, so this reads 無題1, over which the file was
  // dropped.
  EXPECT_EQ(View()->GetEdit().GetText(), "");
}

TEST_F(DocManagerTest, NewWindowSharesTheDocumentAndNumbersTheWindows) {
  ASSERT_TRUE(Start());
  View()->GetEdit().ReplaceSel("abc", true);
  Frame()->RouteCommand(ID_WINDOW_NEW);
  EXPECT_EQ(ChildTitles(), (QStringList{"無題1:1", "無題1:2"}));
  // The new window is now the active one, and it shows the text typed in the first.
  EXPECT_EQ(View()->GetEdit().GetText(), "abc");
  // Closing one of the two asks nothing and un-numbers the other.
  ModalAnswerer answers;
  Frame()->ActiveChild()->close();
  Settle();
  // The document is modified, yet its other window still holds it, so closing this one loses
  // nothing.
  EXPECT_EQ(answers.answered, 0);
  EXPECT_EQ(ChildTitles(), QStringList{"無題1"});
}

}  // namespace
}  // namespace lumbrel::test
