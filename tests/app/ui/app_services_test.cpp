// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "app/about_dlg.h"
#include "res/about_box.h"
#include "app/app_name.h"
#include "app/shell_file_types.h"
#include "app_fixture.h"
#include "res/command_table.h"

namespace lumbrel::test {
namespace {

using AboutTest = AppTest;

// Checks the about box and the registration of a file type with the desktop. The box is opened
// through its toolbar command and driven from a queued callback, which copies what it sees into
// locals that are checked once trigger() has returned. The registration tests first point the XDG
// data and config folders into a temporary folder, then call RegisterShellFileTypes and read back
// the files it left there.
TEST_F(AboutTest, AboutButtonShowsTheBoxAndEscOrOkCloseIt) {
  ASSERT_TRUE(Start());
  for (bool useOk : {true, false}) {
    ModalAnswerer answers;
    QString caption, text;
    bool hasIcon = false, closed = false;
    answers.Queue([&](QWidget* w) {
      auto* dlg = qobject_cast<CAboutDlg*>(w);
      ASSERT_NE(dlg, nullptr);
      caption = dlg->windowTitle();
      for (QLabel* l : dlg->findChildren<QLabel*>()) {
        if (!l->pixmap().isNull()) hasIcon = true;
        // Each label with text overwrites the one before, so the later comparison sees the last
        // such label found.
        if (!l->text().isEmpty()) text = l->text();
      }
      QPushButton* ok = dlg->findChild<QPushButton*>();
      ASSERT_NE(ok, nullptr);
      EXPECT_EQ(ok->text(), "OK");
      EXPECT_TRUE(ok->isDefault());
      if (useOk)
        ok->click();
      else
        QTest::keyClick(dlg, Qt::Key_Escape);
      // Read here, while dlg is known to exist; after trigger() returns the pointer may no longer
      // be good.
      closed = !dlg->isVisible();
    });
    // The last toolbar button is the only way to it.
    Frame()->CommandAction(ToolbarButtons().back())->trigger();
    EXPECT_EQ(caption, "Lumbrelのﾊﾞｰｼﾞｮﾝ情報");
    EXPECT_EQ(text, "Lumbrel Version 1.0");
    EXPECT_TRUE(hasIcon);
    EXPECT_TRUE(closed) << (useOk ? "OK" : "Esc");
  }
}

TEST(AboutBox, LaidOutInDialogUnits) {
  CAboutDlg dlg;
  const QRect box = dlg.ToPixels({0, 0, 235, 69});
  EXPECT_EQ(dlg.size(), box.size());
  // The button stands at the right, within the box.
  QPushButton* ok = dlg.findChild<QPushButton*>();
  ASSERT_NE(ok, nullptr);
  // In dialog units the button ends at 178 + 50 = 228, which leaves 7 of the 235 free at the
  // right.
  EXPECT_EQ(ok->geometry(), dlg.ToPixels({178, 7, 50, 14}));
  EXPECT_LE(ok->geometry().right(), box.right());
}

class ShellRegistrationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_oldData = qgetenv("XDG_DATA_HOME");
    m_oldConfig = qgetenv("XDG_CONFIG_HOME");
    // The environment belongs to the whole process, so the old values are saved first and put back
    // in TearDown; m_dir is deleted with the fixture.
    qputenv("XDG_DATA_HOME", m_dir.filePath("data").toUtf8());
    qputenv("XDG_CONFIG_HOME", m_dir.filePath("config").toUtf8());
  }
  void TearDown() override {
    qputenv("XDG_DATA_HOME", m_oldData);
    qputenv("XDG_CONFIG_HOME", m_oldConfig);
  }
  // A missing file reads as empty, just like an empty one, so absence has to be checked with
  // QFile::exists.
  QByteArray Read(const QString& rel) {
    QFile f(m_dir.filePath(rel));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  QTemporaryDir m_dir;
  QByteArray m_oldData, m_oldConfig;
};

TEST_F(ShellRegistrationTest, AddsAHandlerAndKeepsTheUsersDefault) {
  QDir().mkpath(m_dir.filePath("config"));
  QFile list(m_dir.filePath("config/mimeapps.list"));
  ASSERT_TRUE(list.open(QIODevice::WriteOnly));
  list.write("[Default Applications]\ntext/html=browser.desktop;\n");
  // Closing flushes the buffered bytes, so the registration finds the user's default on disk.
  list.close();

  RegisterShellFileTypes("/opt/my tools/lumbrel");
  const QByteArray entry = Read("data/applications/Lumbrel.Document.desktop");
  // The path holds a space, so Exec must quote it, while %f stays outside the quotes as an
  // argument of its own.
  EXPECT_TRUE(entry.contains("\nExec=\"/opt/my tools/lumbrel\" %f\n")) << entry.constData();
  EXPECT_FALSE(Read("data/icons/hicolor/32x32/apps/Lumbrel.Document.png").isEmpty());
  const QByteArray mimeapps = Read("config/mimeapps.list");
  EXPECT_TRUE(mimeapps.startsWith("[Default Applications]\ntext/html=browser.desktop;\n"));
  EXPECT_TRUE(mimeapps.contains("[Added Associations]\ntext/html=Lumbrel.Document.desktop;\n"));

  // Every start registers again; nothing doubles.
  RegisterShellFileTypes("/opt/my tools/lumbrel");
  EXPECT_EQ(Read("config/mimeapps.list"), mimeapps);
}

TEST_F(ShellRegistrationTest, UnwritablePlacesAreSkippedQuietly) {
  // A file where the applications folder should be.
  QDir().mkpath(m_dir.filePath("data"));
  QFile blocker(m_dir.filePath("data/applications"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  RegisterShellFileTypes("/usr/bin/lumbrel");
  // With no desktop entry written, an association would name a handler that does not exist.
  EXPECT_FALSE(QFile::exists(m_dir.filePath("config/mimeapps.list")));
}

}  // namespace
}  // namespace lumbrel::test
