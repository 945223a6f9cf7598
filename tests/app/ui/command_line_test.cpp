// SPDX-License-Identifier: GPL-3.0-or-later
// The command line as a shell user writes it: the standard switches, "--",
// and file names that start with "-".
#include <QFileInfo>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

#include "app/command_line.h"
#include "app/doc_manager.h"
#include "app_fixture.h"
#include "editor/ui/html_edit.h"
#include "editor/ui/lumbrel_doc.h"
#include "editor/ui/lumbrel_view.h"

namespace lumbrel::test {
namespace {

// One command line and what the three functions must make of it. beforeEnd counts the program name
// too, and tail starts with the "--" itself.
struct SplitCase {
  std::vector<const char*> argv;
  int beforeEnd;
  QStringList tail;
  bool onlyText;
};

// In the "-style" case three arguments come before the first "--", and the second "--" stays in
// the tail as a file name. A "--help" counts as a request for text before the end but not after
// it.
TEST(CommandLineSplit, QtSeesNothingAfterTheEnd) {
  const SplitCase cases[] = {
      {{"lumbrel"}, 1, {}, false},
      {{"lumbrel", "a.html"}, 2, {}, false},
      {{"lumbrel", "-style", "fusion", "--", "-reverse", "--"}, 3, {"--", "-reverse", "--"}, false},
      {{"lumbrel", "--", "--help"}, 1, {"--", "--help"}, false},
      {{"lumbrel", "--version", "--", "x"}, 2, {"--", "x"}, true},
      {{"lumbrel", "-h"}, 2, {}, true},
      {{"lumbrel", "-help"}, 2, {}, true},
      {{"lumbrel", "-?"}, 2, {}, true},
      {{"lumbrel", "--help-all"}, 2, {}, true},
      {{"lumbrel", "-v"}, 2, {}, true},
      {{"lumbrel", "help"}, 2, {}, false},
      {{"lumbrel", "-hd"}, 2, {}, false},
      {{"lumbrel", "--", "文書.html"}, 1, {"--", "文書.html"}, false},
  };
  for (const SplitCase& c : cases) {
    std::vector<char*> argv;
    for (const char* a : c.argv) argv.push_back(const_cast<char*>(a));
    // Counted before the null is added, as main's argc leaves out the closing null of argv.
    const int argc = static_cast<int>(argv.size());
    argv.push_back(nullptr);
    const QString line = QStringList(c.argv.begin(), c.argv.end()).join(' ');
    EXPECT_EQ(ArgumentsBeforeEnd(argc, argv.data()), c.beforeEnd) << line.toStdString();
    EXPECT_EQ(EndAndFileNames(argc, argv.data()), c.tail) << line.toStdString();
    EXPECT_EQ(AsksOnlyForText(argc, argv.data()), c.onlyText) << line.toStdString();
  }
}

// args leaves out the program name, which Start puts in front.
struct StartCase {
  QStringList args;
  bool runs;
  int exitCode;
  QString opened;  // the one document's file name; empty: an untitled one
};

class CommandLineStart : public AppTest {};

TEST_F(CommandLineStart, FileNamesStartingWithADashOpenAfterTheEnd) {
  // The files exist under these very names, so a refused "--help" or "-d.html" is refused as a
  // switch, not for want of a file.
  for (const char* name : {"-d.html", "--help", "-", "--"}) WriteFile(name, "<P>x</P>\r\n");
  const StartCase cases[] = {
      {{"--", "-d.html"}, true, 0, "-d.html"},
      {{"./-d.html"}, true, 0, "-d.html"},
      {{"--", "--help"}, true, 0, "--help"},
      {{"-"}, true, 0, "-"},
      {{"--", "-"}, true, 0, "-"},
      {{"--", "--"}, true, 0, "--"},
      {{"--"}, true, 0, ""},
      // An unknown switch ends the start before any window, as the shell's
      // own programs do; "--" or "./" before the name opens such a file.
      {{"-d.html"}, false, 1, ""},
      {{"--d.html"}, false, 1, ""},
      {{"--help"}, false, 0, ""},
      {{"-v"}, false, 0, ""},
  };
  for (const StartCase& c : cases) {
    const std::string line = c.args.join(' ').toStdString();
    // A request for text also returns false, so only the exit code parts it, at 0, from an unknown
    // switch, at 1.
    EXPECT_EQ(Start(c.args), c.runs) << line;
    EXPECT_EQ(m_app->ExitCode(), c.exitCode) << line;
    if (c.runs) {
      ASSERT_NE(Frame(), nullptr) << line;
      const auto docs = m_app->DocManager()->Documents();
      ASSERT_EQ(docs.size(), 1) << line;
      // Names are relative to the temporary folder, which the fixture makes the current one.
      EXPECT_EQ(docs.front()->GetPathName(), c.opened.isEmpty() ? QString() : FramePath(c.opened)) << line;
      m_app->DocManager()->CloseAllDocuments();
    } else {
      EXPECT_EQ(Frame(), nullptr) << line;
    }
    // The application goes before the next round builds another, and Settle then runs the
    // deletions it left queued.
    m_app.reset();
    Settle();
  }
}

// A name with nothing under it, in a folder that exists, opens as an empty
// document of that name, unmodified, and its first Save makes the file;
// in a folder that does not exist it is the usual failure to open.
TEST_F(CommandLineStart, ANewFileNameOpensAnEmptyDocumentThatSaveWrites) {
  ASSERT_TRUE(QDir(m_dir.path()).mkdir("sub"));
  for (const QString& name : {QStringLiteral("newpage.html"), QStringLiteral("sub/新しい ﾍﾟｰｼﾞ.html")}) {
    ASSERT_TRUE(Start({name})) << name.toStdString();
    const auto docs = m_app->DocManager()->Documents();
    ASSERT_EQ(docs.size(), 1);
    CLumbrelDoc* doc = docs.front();
    EXPECT_EQ(doc->GetPathName(), FramePath(name));
    EXPECT_EQ(doc->GetTitle(), QFileInfo(name).fileName());
    EXPECT_FALSE(doc->IsModified());
    EXPECT_FALSE(QFileInfo::exists(FramePath(name))) << "made before the first Save";
    // The watch on the disk finds nothing changed about a file not there.
    QTest::qWait(300);
    EXPECT_FALSE(doc->IsModified());
    View()->GetEdit().ReplaceSel("<P>x", false);
    ASSERT_TRUE(m_app->DocManager()->DoFileSave(doc));
    EXPECT_EQ(ReadFile(FramePath(name)), QByteArray("<P>x"));
    m_app->DocManager()->CloseAllDocuments();
    m_app.reset();
    Settle();
  }
  ModalAnswerer answerer;
  EXPECT_FALSE(Start({"gone/newpage.html"}));
  EXPECT_EQ(m_app->ExitCode(), 1);
  ASSERT_EQ(answerer.texts.size(), 1);
  EXPECT_TRUE(answerer.texts.front().contains("newpage.html")) << answerer.texts.front().toStdString();
}

// Another program makes the file while the new document is open: Save
// asks before writing over it, as over any file changed since it was read.
TEST_F(CommandLineStart, AFileMadeMeanwhileIsNotWrittenOverUnasked) {
  ASSERT_TRUE(Start({"late.html"}));
  CLumbrelDoc* doc = m_app->DocManager()->Documents().front();
  WriteFile("late.html", "theirs");
  View()->GetEdit().ReplaceSel("mine", false);
  ModalAnswerer answerer;
  answerer.QueueButton(QStringLiteral("ｷｬﾝｾﾙ"));
  EXPECT_FALSE(m_app->DocManager()->DoFileSave(doc));
  EXPECT_EQ(answerer.answered, 1);
  EXPECT_EQ(ReadFile(FramePath("late.html")), QByteArray("theirs"));
}

}  // namespace
}  // namespace lumbrel::test
