// SPDX-License-Identifier: GPL-3.0-or-later
#include "insert/ui/message_text_wrap.h"

#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

#include "app_fixture.h"

namespace lumbrel::test {
namespace {

TEST(MessageTextWrapTest, BreaksAtSpacesAndFolderSeparatorsOnly) {
  struct Case {
    const char* text;
    int width;            // in characters, each as wide as any other
    const char* wrapped;  // "|" where a line breaks
  };
  const Case cases[] = {
      {"short enough", 20, "short enough"},
      {"/home/user/documents/index.html への変更を保存しますか?", 20,
       "/home/user/|documents/index.html |への変更を保存しますか?"},
      // A name is never split while a folder boundary is there to use.
      {"/srv/www/company-profile-renewal.html", 30, "/srv/www/|company-profile-renewal.html"},
      {"C:\\data\\pages\\index.html", 14, "C:\\data\\pages\\|index.html"},
      // Wider than a line on its own: it breaks where it must.
      {"/averyveryverylongname.html", 10, "/|averyveryv|erylongnam|e.html"},
      {"保存できませんでした。既存のファイルは変更されていません。", 12,
       "保存できませんでした。既|存のファイルは変更されて|いません。"},
      // The text's own breaks stay where they are.
      {"one two\nthree four five", 10, "one two\nthree four |five"},
  };
  for (const Case& c : cases) {
    const QString text = QString::fromUtf8(c.text);
    SCOPED_TRACE(c.text);
    const QString wrapped =
        WrapAtWordsAndPaths(text, [](const QString& s) { return static_cast<int>(s.size()); }, c.width);
    EXPECT_EQ(QString(wrapped).replace(QChar::LineSeparator, '|').toStdString(), c.wrapped);
    // Only line breaks are added.
    EXPECT_EQ(ModalAnswerer::Unwrapped(wrapped), text);
  }
}

using SavePromptTest = AppTest;

TEST_F(SavePromptTest, LongPathBreaksAfterItsFolders) {
  const QString folder = "ホームページの素材/2026年12月の更新/下書きと確認用の原稿/";
  ASSERT_TRUE(QDir(m_dir.path()).mkpath(folder));
  const QString path = WriteFile(folder + "company-profile-renewal.html", "x\r\n");
  ASSERT_TRUE(Start({path}));
  View()->GetEdit().SetText("changed");
  QStringList lines;
  ModalAnswerer answers;
  answers.Queue([&lines](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_NE(box, nullptr);
    lines = box->text().split(QChar::LineSeparator);
    box->button(QMessageBox::Cancel)->click();
  });
  Frame()->RouteCommand(ID_FILE_CLOSE);
  ASSERT_EQ(answers.answered, 1);
  ASSERT_GT(lines.size(), 1);
  // Each line but the last ends after a folder or a space.
  for (int i = 0; i + 1 < lines.size(); ++i)
    EXPECT_TRUE(lines[i].endsWith('/') || lines[i].endsWith(' ')) << lines[i].toStdString();
  EXPECT_TRUE(lines.join(QString()).startsWith(QDir::toNativeSeparators(path)));
}

}  // namespace
}  // namespace lumbrel::test
