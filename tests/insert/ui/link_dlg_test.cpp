// SPDX-License-Identifier: GPL-3.0-or-later
#include "insert/ui/link_dlg.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "insert/ui/dialog_checks.h"

namespace lumbrel {
namespace {

// Checks the link dialog, which has one edit and an OK button but no Cancel, so Escape and the
// close box are tested as the ways to leave it without a link. Accepting it hands over the typed
// target.
TEST(CLinkDlg, OneFieldAndOkOnly) {
  CLinkDlg dlg;
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("リンク"));
  EXPECT_EQ(test::LayoutFaults(dlg), std::vector<std::string>{});
  const auto buttons = dlg.findChildren<QPushButton*>();
  ASSERT_EQ(buttons.size(), 1);
  EXPECT_EQ(buttons[0]->text(), QStringLiteral("OK"));
  EXPECT_TRUE(buttons[0]->isDefault());
  EXPECT_TRUE(dlg.field()->text().isEmpty());
  EXPECT_EQ(test::TabChain(dlg.field()), (std::vector<QWidget*>{dlg.field(), buttons[0]}));
}

TEST(CLinkDlg, EnterTakesTheTargetUnchanged) {
  CLinkDlg dlg;
  dlg.show();
  // The blanks and the quote must come back neither trimmed nor escaped.
  QTest::keyClicks(dlg.field(), QStringLiteral(" a\"b.html "));
  QTest::keyClick(dlg.field(), Qt::Key_Return);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.target(), " a\"b.html ");
}

TEST(CLinkDlg, EscapeAndCloseBoxCancel) {
  for (bool escape : {true, false}) {
    CLinkDlg dlg;
    dlg.show();
    // Text is typed first to show that a cancelled dialog does not pass it on through target().
    QTest::keyClicks(dlg.field(), QStringLiteral("x.html"));
    if (escape)
      QTest::keyClick(&dlg, Qt::Key_Escape);
    else
      dlg.close();
    EXPECT_EQ(dlg.result(), QDialog::Rejected) << escape;
    EXPECT_EQ(dlg.target(), "") << escape;
  }
}

}  // namespace
}  // namespace lumbrel
