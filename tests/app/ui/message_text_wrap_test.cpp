// SPDX-License-Identifier: GPL-3.0-or-later
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

#include "app_fixture.h"

namespace lumbrel::test {
namespace {

using SavePromptTest = AppTest;

TEST_F(SavePromptTest, LongPathBreaksAfterItsFolders) {
  const QString folder = "ホームページの素材/2026年12月の更新/下書きと確認用の原稿/";
  ASSERT_TRUE(QDir(m_dir.path()).mkpath(folder));
  const QString path = WriteFile(folder + "company-profile-renewal.html", "x\r\n");
  ASSERT_TRUE(Start({path}));
  // Closing an unmodified document would ask nothing, so the text is changed first.
  View()->GetEdit().SetText("changed");
  QStringList lines;
  ModalAnswerer answers;
  answers.Queue([&lines](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_NE(box, nullptr);
    lines = box->text().split(QChar::LineSeparator);
    // Cancel ends the prompt without saving, once the lines have been copied out of the box.
    box->button(QMessageBox::Cancel)->click();
  });
  Frame()->RouteCommand(ID_FILE_CLOSE);
  ASSERT_EQ(answers.answered, 1);
  ASSERT_GT(lines.size(), 1);
  const QString quoted = "「" + QDir::toNativeSeparators(path) + "」";
  // Joined again, the lines must give the whole message: breaking it may add separators but lose
  // no character.
  EXPECT_EQ(lines.join(QString()), quoted + "への変更を保存しますか?");
  // Inside the path each line ends after a folder.
  qsizetype end = 0;
  for (int i = 0; i + 1 < lines.size(); ++i) {
    // The running length tells where each break falls. Breaks at or past the closing quote belong
    // to the question and may fall anywhere.
    end += lines[i].size();
    if (end < quoted.size()) {
      EXPECT_TRUE(lines[i].endsWith('/')) << lines[i].toStdString();
    }
  }
}

}  // namespace
}  // namespace lumbrel::test
