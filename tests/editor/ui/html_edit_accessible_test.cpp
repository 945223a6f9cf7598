// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader is given for the text control: the program's own
// interface, character offsets (not bytes) over multibyte text and CR LF
// lines, and edits that go through the control as typing does.
#include <gtest/gtest.h>

#include <QAccessible>

#include "editor/ui/html_edit_accessible.h"
#include "editor/ui/qt_keystroke_rig.h"

namespace lumbrel::test {
namespace {

// Characters: a b CR LF 日 本 CR LF x (9); bytes: 2 + 2 + 6 + 2 + 1 (13).
constexpr const char* kText = "ab\r\n日本\r\nx";

// Qt keeps and owns the interface, so callers must not delete it. Null when the control has no
// interface or no text part.
QAccessibleTextInterface* TextOf(CHtmlEdit& edit) {
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&edit);
  return iface ? iface->textInterface() : nullptr;
}

TEST(HtmlEditAccessible, TheControlAnswersWithTheProgramsOwnInterface) {
  CHtmlEdit edit(nullptr, TestWordListDir());
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&edit);
  ASSERT_NE(iface, nullptr);
  // The cast tells the program's class from a stock Qt interface, which could also report an
  // editable text role.
  EXPECT_NE(dynamic_cast<HtmlEditAccessible*>(iface), nullptr);
  EXPECT_EQ(iface->role(), QAccessible::EditableText);
  EXPECT_NE(iface->editableTextInterface(), nullptr);
}

TEST(HtmlEditAccessible, CaretBytesAndCharacterOffsetsCorrespond) {
  struct Case {
    Position byte;
    int offset;
  };
  // Byte 7 is 4 plus the 3 bytes of 日, so offset 5; byte 12 is past the second CR LF, offset 8. No
  // case lies inside a character or a CR LF.
  const Case cases[] = {{0, 0}, {2, 2}, {4, 4}, {7, 5}, {10, 6}, {12, 8}, {13, 9}};
  CHtmlEdit edit(nullptr, TestWordListDir());
  edit.SetText(kText);
  QAccessibleTextInterface* text = TextOf(edit);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->characterCount(), 9);
  for (const Case& c : cases) {
    edit.SetSel(c.byte, c.byte);
    EXPECT_EQ(text->cursorPosition(), c.offset) << "caret at byte " << c.byte;
    // SetSel already left the caret at the target, so it is moved away first; otherwise a call
    // that did nothing would pass.
    text->setCursorPosition(0);
    text->setCursorPosition(c.offset);
    EXPECT_EQ(edit.GetSel(), (Selection{c.byte, c.byte})) << "offset " << c.offset;
  }
}

TEST(HtmlEditAccessible, TextAndSelectionsAreReadInCharacters) {
  CHtmlEdit edit(nullptr, TestWordListDir());
  edit.SetText(kText);
  QAccessibleTextInterface* text = TextOf(edit);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(4, 6), QStringLiteral("日本"));
  EXPECT_EQ(text->text(0, 9), QString::fromUtf8(kText));

  int start = -1, end = -1;
  // Offset 5 is inside the second line, whose range 4 to 8 takes in its CR LF. The last line has
  // no line end and gives just "x".
  EXPECT_EQ(text->textAtOffset(5, QAccessible::LineBoundary, &start, &end),
            QStringLiteral("日本\r\n"));
  EXPECT_EQ(start, 4);
  EXPECT_EQ(end, 8);
  EXPECT_EQ(text->textAtOffset(8, QAccessible::LineBoundary, &start, &end), QStringLiteral("x"));
  EXPECT_EQ(text->textAtOffset(5, QAccessible::CharBoundary, &start, &end), QStringLiteral("本"));

  // A bare caret counts as no selection.
  EXPECT_EQ(text->selectionCount(), 0);
  text->setSelection(0, 4, 6);
  EXPECT_EQ(edit.GetSelText(), "日本");
  EXPECT_EQ(text->selectionCount(), 1);
  text->selection(0, &start, &end);
  EXPECT_EQ(start, 4);
  EXPECT_EQ(end, 6);
  text->removeSelection(0);
  EXPECT_EQ(text->selectionCount(), 0);
}

TEST(HtmlEditAccessible, EditsAreUndoableChanges) {
  CHtmlEdit edit(nullptr, TestWordListDir());
  edit.SetText(kText);
  QAccessibleEditableTextInterface* editable =
      QAccessible::queryAccessibleInterface(&edit)->editableTextInterface();
  ASSERT_NE(editable, nullptr);
  // Offsets 4 to 6 cover both three-byte characters, bytes 4 to 10, so counting bytes here would
  // cut 日 apart.
  editable->replaceText(4, 6, QStringLiteral("語"));
  EXPECT_EQ(edit.GetText(), "ab\r\n語\r\nx");
  editable->insertText(0, QStringLiteral("<"));
  // The "<" just inserted has moved "a" to offset 1, so 1 to 2 removes "a".
  editable->deleteText(1, 2);
  EXPECT_EQ(edit.GetText(), "<b\r\n語\r\nx");
  // One Undo for each of the three edits: the replacement has to be a single step, though it both
  // removes and inserts text.
  edit.Undo();
  edit.Undo();
  edit.Undo();
  EXPECT_EQ(edit.GetText(), kText);
}

// The control's index of characters per line must follow a CR and an LF
// that edits join into one line end or part again (the caret never stands
// between them; undo puts text back there).
TEST(HtmlEditAccessible, OffsetsHoldWhereEditsJoinAndPartACrAndAnLf) {
  struct Step {
    int at, to;  // characters replaced; at < 0: undo
    const char* with;
    const char* text;
  };
  const Step steps[] = {{3, 4, "", "ab\r\n日本"},  {-1, 0, "", "ab\rx\n日本"},   {3, 7, "", "ab\r"},
                        {3, 3, "\n日本", "ab\r\n日本"}, {-1, 0, "", "ab\r"}, {-1, 0, "", "ab\rx\n日本"}};
  CHtmlEdit edit(nullptr, TestWordListDir());
  edit.SetText("ab\rx\n日本");
  QAccessibleTextInterface* text = TextOf(edit);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->characterCount(), 7);
  QAccessibleEditableTextInterface* editable =
      QAccessible::queryAccessibleInterface(&edit)->editableTextInterface();
  for (const Step& s : steps) {
    if (s.at < 0)
      edit.Undo();
    else
      editable->replaceText(s.at, s.to, QString::fromUtf8(s.with));
    ASSERT_EQ(edit.GetText(), s.text);
    const QString whole = QString::fromUtf8(s.text);
    ASSERT_EQ(text->characterCount(), whole.size()) << s.text;
    for (int offset = 0; offset < whole.size(); ++offset)
      EXPECT_EQ(text->text(offset, offset + 1), whole.mid(offset, 1)) << s.text << " at " << offset;
    const auto end = static_cast<Position>(edit.GetText().size());
    edit.SetSel(end, end);
    EXPECT_EQ(text->cursorPosition(), whole.size()) << s.text;
  }
}

}  // namespace
}  // namespace lumbrel::test
