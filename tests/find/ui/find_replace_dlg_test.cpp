// SPDX-License-Identifier: GPL-3.0-or-later
#include "find/ui/find_replace_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "insert/ui/dialog_checks.h"

namespace lumbrel {
namespace {

// Drives the Qt find and replace dialog with clicks and key events and checks its layout, its
// reports, its closing and its byte limit. Tests of the reports connect a lambda to the notified
// signal and read flags and texts inside it, as the view would, so each entry shows the dialog at
// the moment of that press. The closing test puts the dialog on the heap because it deletes
// itself; the others keep it on the stack. Captions come as labels first, then push buttons and
// check boxes together, each group in the order findChildren returns, and the expected lists rely
// on that.
std::vector<QString> Captions(const QDialog& d) {
  std::vector<QString> out;
  for (auto* l : d.findChildren<QLabel*>()) out.push_back(l->text());
  for (auto* b : d.findChildren<QAbstractButton*>()) out.push_back(b->text());
  return out;
}

TEST(CFindReplaceDialog, FindOnlyAndReplaceLayouts) {
  CFindReplaceDialog find(FindDialogKind::Find, "abc");
  CFindReplaceDialog replace(FindDialogKind::Replace, "");
  EXPECT_EQ(Captions(find), (std::vector<QString>{"検索する文字列(&N):", "単語単位で探す(&W)",
                                                  "大文字と小文字を区別する(&C)", "次を検索(&F)", "ｷｬﾝｾﾙ"}));
  EXPECT_EQ(Captions(replace),
            (std::vector<QString>{"検索する文字列(&N):", "置換後の文字列(&P):", "単語単位で探す(&W)",
                                  "大文字と小文字を区別する(&C)", "次を検索(&F)", "置換して次に(&R)",
                                  "すべて置換(&A)", "ｷｬﾝｾﾙ"}));
  for (const CFindReplaceDialog* d : {&find, &replace}) {
    EXPECT_FALSE(d->isModal());
    // There is no choice of search direction, in line with the FR_HIDEUPDOWN bit in the flags the
    // dialog reports.
    EXPECT_TRUE(d->findChildren<QRadioButton*>().isEmpty());
    EXPECT_EQ(test::LayoutFaults(*d), std::vector<std::string>{});
    EXPECT_TRUE(d->findNextButton()->isDefault());
  }
  // The Find kind has no replacement field and returns null for it, so code serving both kinds
  // must check before use.
  EXPECT_EQ(find.replaceField(), nullptr);
  EXPECT_EQ(find.findField()->text(), QStringLiteral("abc"));
  // The Tab key goes through the texts first, then the option boxes, then the buttons, with Cancel
  // last.
  EXPECT_EQ(test::TabChain(replace.findField()),
            (std::vector<QWidget*>{replace.findField(), replace.replaceField(), replace.wholeWordBox(),
                                   replace.matchCaseBox(), replace.findNextButton(), replace.replaceButton(),
                                   replace.replaceAllButton(), replace.cancelButton()}));
}

TEST(CFindReplaceDialog, ActionsNeedAFindText) {
  CFindReplaceDialog d(FindDialogKind::Replace, "");
  d.show();
  for (QPushButton* b : {d.findNextButton(), d.replaceButton(), d.replaceAllButton()}) EXPECT_FALSE(b->isEnabled());
  EXPECT_TRUE(d.cancelButton()->isEnabled());
  QTest::keyClicks(d.findField(), QStringLiteral("x"));
  for (QPushButton* b : {d.findNextButton(), d.replaceButton(), d.replaceAllButton()}) EXPECT_TRUE(b->isEnabled());
  // Emptying the field disables the button again, so its state follows the text and does not just
  // switch on at the first key.
  QTest::keyClick(d.findField(), Qt::Key_Backspace);
  EXPECT_FALSE(d.findNextButton()->isEnabled());
}

TEST(CFindReplaceDialog, ReportsPressesWithFlags) {
  CFindReplaceDialog d(FindDialogKind::Replace, "a");
  d.show();
  std::vector<unsigned> flags;
  std::vector<std::pair<std::string, std::string>> texts;
  QObject::connect(&d, &CFindReplaceDialog::notified, [&] {
    flags.push_back(d.GetFlags());
    texts.push_back({d.GetFindString(), d.GetReplaceString()});
  });
  d.replaceField()->insert(QStringLiteral("日本"));
  d.findNextButton()->click();
  // Clicking an option box reports nothing by itself; the bit shows up in the next press. That is
  // why six actions here give only four entries.
  d.matchCaseBox()->click();
  d.replaceButton()->click();
  d.wholeWordBox()->click();
  d.replaceAllButton()->click();
  QTest::keyClick(d.findField(), Qt::Key_Return);  // the default button
  // Each entry holds the action bit of its own press alone, while the option bits stay on from one
  // press to the next.
  const std::vector<unsigned> want = {
      FR_HIDEUPDOWN | FR_FINDNEXT,
      FR_HIDEUPDOWN | FR_REPLACE | FR_MATCHCASE,
      FR_HIDEUPDOWN | FR_REPLACEALL | FR_MATCHCASE | FR_WHOLEWORD,
      FR_HIDEUPDOWN | FR_FINDNEXT | FR_MATCHCASE | FR_WHOLEWORD,
  };
  EXPECT_EQ(flags, want);
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back(), (std::pair<std::string, std::string>{"a", "日本"}));
}

// Cancel, Esc and the close box each report the closing once; the dialog
// then deletes itself.
TEST(CFindReplaceDialog, ClosingReportsOnceAndGoes) {
  for (int how = 0; how < 3; ++how) {
    // QPointer turns null when the dialog is destroyed, which lets the last check see the deletion
    // without touching a dead object.
    QPointer<CFindReplaceDialog> d = new CFindReplaceDialog(FindDialogKind::Find, "a");
    d->show();
    std::vector<unsigned> flags;
    QObject::connect(d, &CFindReplaceDialog::notified, [&] { flags.push_back(d->GetFlags()); });
    if (how == 0) d->cancelButton()->click();
    if (how == 1) QTest::keyClick(d->findField(), Qt::Key_Escape);
    if (how == 2) d->close();
    ASSERT_EQ(flags.size(), 1u) << how;
    EXPECT_TRUE(flags[0] & FR_DIALOGTERM) << how;
    // The deletion is deferred and no event loop runs here, so the pending delete event has to be
    // delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(d.isNull()) << how;
  }
}

TEST(CFindReplaceDialog, TextsHoldAt127Bytes) {
  std::string ja;
  for (int i = 0; i < 50; ++i) ja += "あ";  // 150 bytes
  CFindReplaceDialog d(FindDialogKind::Replace, ja);
  d.show();
  EXPECT_EQ(d.GetFindString(), ja.substr(0, 126));  // 42 characters; the 43rd would not fit
  // The keys arrive one at a time: the first 127 letters are taken and the last three refused.
  QTest::keyClicks(d.replaceField(), QString(130, QLatin1Char('a')));
  EXPECT_EQ(d.GetReplaceString(), std::string(127, 'a'));
  // Typing into the middle of a full field is refused; the end is kept.
  d.replaceField()->setCursorPosition(3);
  QTest::keyClicks(d.replaceField(), QStringLiteral("b"));
  EXPECT_EQ(d.GetReplaceString(), std::string(127, 'a'));
  d.findField()->setCursorPosition(0);
  QTest::keyClicks(d.findField(), QStringLiteral("x"));  // 127 bytes: fits
  EXPECT_EQ(d.GetFindString(), "x" + ja.substr(0, 126));
  // The field now holds 1 + 126 = 127 bytes, so the y is refused and no character at the end is
  // pushed out to make room.
  QTest::keyClicks(d.findField(), QStringLiteral("y"));
  EXPECT_EQ(d.GetFindString(), "x" + ja.substr(0, 126));
}

// Enter presses the focused button; with the focus on a text or a box it is
// Find Next.
TEST(CFindReplaceDialog, EnterPressesTheFocusedButton) {
  struct Case {
    const char* name;
    // A plain function pointer, which a lambda without captures converts to. The lambdas spell out
    // QWidget* as their return type because the conversion needs an exact match.
    QWidget* (*focus)(CFindReplaceDialog&);
    unsigned press;
  } cases[] = {
      {"replace text", [](CFindReplaceDialog& d) -> QWidget* { return d.replaceField(); }, FR_FINDNEXT},
      {"Replace", [](CFindReplaceDialog& d) -> QWidget* { return d.replaceButton(); }, FR_REPLACE},
      {"Replace All", [](CFindReplaceDialog& d) -> QWidget* { return d.replaceAllButton(); }, FR_REPLACEALL},
      {"Cancel", [](CFindReplaceDialog& d) -> QWidget* { return d.cancelButton(); }, FR_DIALOGTERM},
  };
  for (const Case& c : cases) {
    // The find text must not be empty, or the action buttons would be disabled and could not take
    // the focus.
    CFindReplaceDialog d(FindDialogKind::Replace, "a");
    d.show();
    // A widget gets the keyboard focus only in the active window, so this comes before setFocus.
    QApplication::setActiveWindow(&d);
    std::vector<unsigned> presses;
    // The mask drops FR_HIDEUPDOWN and the option bits, leaving just the press to compare.
    QObject::connect(&d, &CFindReplaceDialog::notified,
                     [&] { presses.push_back(d.GetFlags() & (FR_FINDNEXT | FR_REPLACE | FR_REPLACEALL | FR_DIALOGTERM)); });
    QWidget* target = c.focus(d);
    target->setFocus();
    QTest::keyClick(target, Qt::Key_Return);
    // Exactly one entry is expected: Enter on another button must not press the default Find Next
    // as well.
    EXPECT_EQ(presses, std::vector<unsigned>{c.press}) << c.name;
  }
}

}  // namespace
}  // namespace lumbrel
