// SPDX-License-Identifier: GPL-3.0-or-later
#include "insert/ui/table_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "insert/ui/dialog_checks.h"

namespace lumbrel {
namespace {

// Checks the table dialog from its opening state to OK and Cancel. OK tests the columns and then
// the rows; a bad entry brings up a message and keeps the dialog open with that entry selected.
// The numbers reach m_columns and m_rows when the dialog is accepted, and stay at zero when it is
// cancelled.
TEST(CTableDlg, OpensAtZeroWithTemplateFrame) {
  CTableDlg dlg;
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("ﾀﾞｲｱﾛｸﾞ"));
  EXPECT_EQ(dlg.columnsField()->text(), QStringLiteral("0"));
  EXPECT_EQ(dlg.rowsField()->text(), QStringLiteral("0"));
  EXPECT_EQ(test::LayoutFaults(dlg), std::vector<std::string>{});
  auto* ok = dlg.findChild<QPushButton*>(QStringLiteral("IDOK"));
  auto* cancel = dlg.findChild<QPushButton*>(QStringLiteral("IDCANCEL"));
  ASSERT_TRUE(ok && cancel);
  EXPECT_TRUE(ok->isDefault());
  EXPECT_EQ(test::TabChain(dlg.columnsField()),
            (std::vector<QWidget*>{dlg.columnsField(), dlg.rowsField(), ok, cancel}));
}

// Each OK in turn: the texts in the fields, then the message (none: accepted)
// and the field left selected for correction.
TEST(CTableDlg, OkChecksColumnsThenRowsAndStaysOpen) {
  const std::string range = "1から99までの整数を入力してください。";
  const std::string notInt = "整数を入力してください。";
  struct Step {
    const char* columns;
    const char* rows;
    std::string message;  // empty: accepted
    int selected;         // 0 columns, 1 rows
  } steps[] = {
      {"0", "0", range, 0},
      {"abc", "0", notInt, 0},
      {"3", "0", range, 1},
      {"3", "1.5", notInt, 1},
      {"3", "100", range, 1},
      {"3", "2", "", -1},
  };
  // One dialog serves all the steps, so each refused OK must leave it usable for the next. The
  // accepted step has to come last because it closes the dialog.
  CTableDlg dlg;
  dlg.show();
  auto* ok = dlg.findChild<QPushButton*>(QStringLiteral("IDOK"));
  for (const Step& s : steps) {
    dlg.columnsField()->setText(QString::fromUtf8(s.columns));
    dlg.rowsField()->setText(QString::fromUtf8(s.rows));
    // Must exist before the click, which does not return until the message box is closed. A new
    // one for each step starts with an empty list, so the count below belongs to this click alone.
    test::MessageBoxAnswerer answerer;
    ok->click();
    const std::string where = std::string(s.columns) + "/" + s.rows;
    if (s.message.empty()) {
      EXPECT_TRUE(answerer.seen.empty()) << where;
      EXPECT_EQ(dlg.result(), QDialog::Accepted) << where;
      continue;
    }
    // Fatal on failure, since the first entry is read next.
    ASSERT_EQ(answerer.seen.size(), 1u) << where;
    EXPECT_EQ(answerer.seen[0].text, s.message) << where;
    EXPECT_FALSE(answerer.seen[0].hasIcon);
    EXPECT_EQ(answerer.seen[0].buttons, 1);
    EXPECT_TRUE(dlg.isVisible()) << where;
    QLineEdit* field = s.selected == 0 ? dlg.columnsField() : dlg.rowsField();
    EXPECT_EQ(dlg.focusWidget(), field) << where;
    // The whole entry is selected, so the user's next typing replaces it.
    EXPECT_EQ(field->selectedText(), field->text()) << where;
  }
  // Different numbers for columns and rows would show up a swap of the two.
  EXPECT_EQ(dlg.m_columns, 3);
  EXPECT_EQ(dlg.m_rows, 2);
}

TEST(CTableDlg, CancelLeavesValuesAtZero) {
  CTableDlg dlg;
  dlg.show();
  dlg.columnsField()->setText(QStringLiteral("5"));
  dlg.rowsField()->setText(QStringLiteral("5"));
  dlg.findChild<QPushButton*>(QStringLiteral("IDCANCEL"))->click();
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
  // The 5 typed above must not get past the edit field.
  EXPECT_EQ(dlg.m_columns, 0);
  EXPECT_EQ(dlg.m_rows, 0);
}

// Enter on the focused Cancel cancels; in an edit it is OK.
TEST(CTableDlg, EnterPressesTheFocusedButton) {
  for (const bool onCancel : {true, false}) {
    CTableDlg dlg;
    dlg.show();
    // The dialog has to be the active window for setFocus to move the keyboard focus.
    QApplication::setActiveWindow(&dlg);
    dlg.columnsField()->setText(QStringLiteral("2"));
    dlg.rowsField()->setText(QStringLiteral("3"));
    QWidget* target = onCancel ? static_cast<QWidget*>(dlg.findChild<QPushButton*>(QStringLiteral("IDCANCEL")))
                               : dlg.rowsField();
    target->setFocus();
    QTest::keyClick(target, Qt::Key_Return);
    EXPECT_EQ(dlg.result(), onCancel ? QDialog::Rejected : QDialog::Accepted) << onCancel;
    EXPECT_EQ(dlg.m_rows, onCancel ? 0 : 3) << onCancel;
  }
}

}  // namespace
}  // namespace lumbrel
