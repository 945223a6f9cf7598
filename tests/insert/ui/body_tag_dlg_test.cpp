// SPDX-License-Identifier: GPL-3.0-or-later
#include "insert/ui/body_tag_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "insert/ui/dialog_checks.h"
#include "support/fake_color_picker.h"

namespace lumbrel {
namespace {

// Drives the BODY tag dialog through its real widgets, with a fake colour picker that hands out
// prepared answers in place of a colour dialog. Typed text and picked colours collect in the edit
// fields, and values() returns them once OK has accepted the dialog; after a cancel it is empty.
// Fields and colour buttons share one index, which is also the index into the values. The dialog
// is given the picker by the test, which declares the picker first so that it outlives the dialog.
TEST(CBodyTagDlg, OpensEmptyWithTemplateFrameAndOrder) {
  test::FakeColorPicker picker;
  CBodyTagDlg dlg(picker);
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("BODYタグ"));
  EXPECT_EQ(dlg.font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
  for (int i = 0; i < kBodyFieldCount; ++i) EXPECT_TRUE(dlg.field(i)->text().isEmpty()) << i;
  EXPECT_EQ(test::LayoutFaults(dlg), std::vector<std::string>{});

  auto* ok = dlg.findChild<QPushButton*>(QStringLiteral("IDOK"));
  auto* cancel = dlg.findChild<QPushButton*>(QStringLiteral("IDCANCEL"));
  // Fatal on failure, because both pointers are dereferenced below.
  ASSERT_TRUE(ok && cancel);
  EXPECT_TRUE(ok->isDefault());
  EXPECT_EQ(cancel->text(), QStringLiteral("ｷｬﾝｾﾙ"));
  std::vector<QWidget*> expected;
  for (int i = 0; i < kBodyFieldCount; ++i) {
    expected.push_back(dlg.field(i));
    // A field without a button is skipped here, so BACKGROUND is followed directly by OK in the
    // expected chain.
    if (dlg.colorButton(i)) expected.push_back(dlg.colorButton(i));
  }
  expected.push_back(ok);
  expected.push_back(cancel);
  EXPECT_EQ(test::TabChain(dlg.field(0)), expected);
  EXPECT_EQ(dlg.colorButton(5), nullptr);  // BACKGROUND has a label, no button
}

// TEXT, LINK, VLINK and BGCOLOR refuse an eighth character, typed or pasted;
// ALINK and BACKGROUND take it.
TEST(CBodyTagDlg, InputLimitOnFourFieldsOnly) {
  test::FakeColorPicker picker;
  CBodyTagDlg dlg(picker);
  dlg.show();
  const bool limited[kBodyFieldCount] = {true, true, false, true, true, false};
  for (int i = 0; i < kBodyFieldCount; ++i) {
    QTest::keyClicks(dlg.field(i), QStringLiteral("#1234567"));
    // Eight characters are typed; a limited field drops the last and keeps "#123456".
    EXPECT_EQ(dlg.field(i)->text().size(), limited[i] ? 7 : 8) << kBodyTagFields[i].attribute;
    // Without clearing, a limited field would still be full and the paste could not show where the
    // text is cut.
    dlg.field(i)->clear();
    QApplication::clipboard()->setText(QStringLiteral("ABCDEFGHIJ"));
    dlg.field(i)->paste();
    EXPECT_EQ(dlg.field(i)->text().size(), limited[i] ? 7 : 10) << kBodyTagFields[i].attribute;
  }
}

TEST(CBodyTagDlg, ColourButtonsFillTheirOwnField) {
  test::FakeColorPicker picker;
  CBodyTagDlg dlg(picker);
  dlg.show();
  QTest::keyClicks(dlg.field(0), QStringLiteral("red"));
  // Answers are used up in order, one per click, and the empty one stands for a cancelled choice.
  picker.Answer({RGB(255, 128, 0), RGB(1, 2, 3), std::nullopt, RGB(171, 205, 239)});
  dlg.colorButton(4)->click();  // BGCOLOR
  EXPECT_EQ(dlg.field(4)->text(), QStringLiteral("#FF8000"));
  dlg.colorButton(4)->click();  // again: only the second colour stays
  EXPECT_EQ(dlg.field(4)->text(), QStringLiteral("#010203"));
  dlg.colorButton(2)->click();  // ALINK, cancelled
  EXPECT_TRUE(dlg.field(2)->text().isEmpty());
  dlg.colorButton(3)->click();  // VLINK
  EXPECT_EQ(dlg.field(3)->text(), QStringLiteral("#ABCDEF"));
  // Text typed before the picks must survive them, as each button writes to its own field only.
  EXPECT_EQ(dlg.field(0)->text(), QStringLiteral("red"));
  // The cancelled choice counts as a pick too.
  EXPECT_EQ(picker.picks, 4);

  dlg.findChild<QPushButton*>(QStringLiteral("IDOK"))->click();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  const BodyTagValues want = {"red", "", "", "#ABCDEF", "#010203", ""};
  EXPECT_EQ(dlg.values(), want);
}

TEST(CBodyTagDlg, CancelKeepsNothing) {
  test::FakeColorPicker picker;
  CBodyTagDlg dlg(picker);
  dlg.show();
  QTest::keyClicks(dlg.field(5), QStringLiteral("bg.png"));
  QTest::keyClick(&dlg, Qt::Key_Escape);
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
  EXPECT_EQ(dlg.values(), BodyTagValues{});
}

// Enter presses the button that has the focus, and OK while an edit has it,
// also after the focus has passed over another button.
TEST(CBodyTagDlg, EnterPressesTheFocusedButton) {
  // What Enter must lead to. For kPicked the dialog stays open and the colour lands in the field
  // of the focused button.
  enum Want { kAccepted, kRejected, kPicked };
  struct Case {
    const char* name;
    int via;    // button index focused first, -1 none; -2 Cancel
    int focus;  // field index, or -1 for the button in `via`
    Want want;
  } cases[] = {
      {"edit", -1, 0, kAccepted},
      {"Cancel", -2, -1, kRejected},
      {"TEXT button", 0, -1, kPicked},
      {"BGCOLOR button", 4, -1, kPicked},
      {"edit after Cancel", -2, 5, kAccepted},
  };
  for (const Case& c : cases) {
    test::FakeColorPicker picker;
    picker.Answer({RGB(1, 2, 3)});
    CBodyTagDlg dlg(picker);
    dlg.show();
    // A widget gets the keyboard focus only in the active window, so the dialog is activated
    // before setFocus is called.
    QApplication::setActiveWindow(&dlg);
    auto* cancel = dlg.findChild<QPushButton*>(QStringLiteral("IDCANCEL"));
    QWidget* via = c.via == -2 ? static_cast<QWidget*>(cancel) : c.via >= 0 ? dlg.colorButton(c.via) : nullptr;
    // Qt can make a push button the default while it has the focus. In the last case the focus
    // goes to Cancel and then to field 5, and Enter there must mean OK again.
    if (via) via->setFocus();
    QWidget* target = c.focus >= 0 ? dlg.field(c.focus) : via;
    target->setFocus();
    QTest::keyClick(target, Qt::Key_Return);
    switch (c.want) {
      case kAccepted:
        EXPECT_EQ(dlg.result(), QDialog::Accepted) << c.name;
        break;
      case kRejected:
        EXPECT_EQ(dlg.result(), QDialog::Rejected) << c.name;
        EXPECT_FALSE(dlg.isVisible()) << c.name;
        break;
      case kPicked:
        EXPECT_TRUE(dlg.isVisible()) << c.name;
        EXPECT_EQ(picker.picks, 1) << c.name;
        EXPECT_EQ(dlg.field(c.via)->text(), QStringLiteral("#010203")) << c.name;
        break;
    }
  }
}

}  // namespace
}  // namespace lumbrel
