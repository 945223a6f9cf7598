// SPDX-License-Identifier: GPL-3.0-or-later

// What the Qt text control does as a window: searches and lines as the
// in-memory surface answers them, the modified flag, keys left to the main
// window, message boxes, the text limit under typing, and undo of deletions.
#include <gtest/gtest.h>

#include <QAction>
#include <algorithm>
#include <QMainWindow>
#include <QTest>

#include "app/app_name.h"
#include "editor/memory_surface.h"
#include "editor/ui/qt_keystroke_rig.h"
#include "support/styled_text.h"

namespace lumbrel::test {
namespace {

// A search with no expected answer in the row: the in-memory surface supplies it.
struct FindCase {
  const char* text;
  const char* what;
  // A byte offset, which may equal the length of the text, as 3 does for "abc".
  Position from;
  bool matchCase;
  bool wholeWord;
};

TEST(HtmlEditQueries, FindTextAnswersAsTheMemorySurface) {
  const FindCase cases[] = {
      {"<A href>a</a>", "a", 0, false, false},  {"<A href>a</a>", "a", 0, true, false},
      {"<A href>a</a>", "a", 2, true, false},   {"abc", "abc", 3, false, false},
      {"abc", "", 0, false, false},             {"cat concat cat", "cat", 1, false, true},
      {"cat_x cat", "cat", 0, false, true},     {"<p><p>", "<p", 1, true, true},
      {"a  b", " b", 0, true, true},            {"日本 本", "本", 0, true, true},
      {"aaa", "aa", 1, true, false},            {"x\r\ny", "\r\ny", 0, true, false},
  };
  // One control serves all the rows, so each search also runs after the texts and searches before
  // it, while the in-memory surface is new each time.
  CHtmlEdit edit(nullptr, TestWordListDir());
  for (const FindCase& c : cases) {
    MemorySurface memory(c.text);
    edit.SetText(c.text);
    EXPECT_EQ(edit.FindText(c.what, c.from, c.matchCase, c.wholeWord),
              memory.FindText(c.what, c.from, c.matchCase, c.wholeWord))
        << "\"" << c.what << "\" in \"" << c.text << "\" from " << c.from
        << (c.matchCase ? " case" : "") << (c.wholeWord ? " word" : "");
  }
}

TEST(HtmlEditQueries, LinesAreCountedAndReadAsTheMemorySurface) {
  // Besides CR LF, the texts hold a lone LF, a lone CR, an empty line and a final line end, the
  // places where two ways of counting lines could part.
  const char* texts[] = {"", "a", "a\r\nb", "a\r\n", "a\nb\rc\r\n\r\nd", "日本\r\n語"};
  CHtmlEdit edit(nullptr, TestWordListDir());
  for (const char* t : texts) {
    MemorySurface memory(t);
    edit.SetText(t);
    ASSERT_EQ(edit.GetLineCount(), memory.GetLineCount()) << t;
    // Runs from one before the first line to one past the last, so the answers for lines that do
    // not exist must agree as well.
    for (Line l = -1; l <= memory.GetLineCount(); ++l)
      EXPECT_EQ(edit.GetLine(l), memory.GetLine(l)) << "line " << l << " of " << t;
  }
}

// The views are read wherever the last edit left the control's buffer gap:
// near the start, in the middle, near the end; the bytes before a point
// end before it, the gap there or not.
TEST(HtmlEditQueries, TextViewsAreTheTextWhereverTheLastEditWas) {
  const std::string base(1000, 'a');
  CHtmlEdit edit(nullptr, TestWordListDir());
  // 0 and 1000 are the two ends of the text, where nothing lies on one side of the edit.
  for (Position at : {0, 1, 300, 500, 700, 999, 1000}) {
    edit.SetText(base);
    edit.SetSel(at, at);
    edit.ReplaceSel("<b>", true);
    std::string expected = base;
    expected.insert(static_cast<std::size_t>(at), "<b>");
    EXPECT_EQ(edit.TextView(), expected) << "edit at " << at;
    // Nothing changes between the two reads, so the first must not disturb what the second
    // returns.
    EXPECT_EQ(edit.TextView(), expected) << "read again, edit at " << at;
    // The text is 1000 + 3 = 1003 bytes here, and an end outside it is clamped: -1 gives nothing,
    // 2000 gives the whole text, and so does at + 4 = 1004 when the edit was at 1000.
    for (Position end : {-1, 0, at, at + 3, at + 4, 1003, 2000}) {
      const auto n = static_cast<std::size_t>(std::clamp<Position>(end, 0, 1003));
      // A byte typed and taken back leaves the gap at `at`.
      edit.SetSel(at, at);
      edit.ReplaceSel("y", true);
      edit.SetSel(at, at + 1);
      edit.ReplaceSel("", true);
      EXPECT_EQ(edit.TextBefore(end), expected.substr(0, n)) << "before " << end << ", edit at " << at;
    }
    // Deletes the "b" of the "<b>" put in above, leaving "<>", so a deletion inside the text is
    // covered as well as insertions.
    edit.SetSel(at + 1, at + 2);
    edit.ReplaceSel("", true);
    expected.erase(static_cast<std::size_t>(at) + 1, 1);
    EXPECT_EQ(edit.TextView(), expected) << "deletion at " << at + 1;
  }
}

// The flag is cleared before each kind of change, so each check speaks only for the step just
// above it.
TEST(HtmlEditModified, ChangesOfTextSetItAndStylesDoNot) {
  CHtmlEdit edit(nullptr, TestWordListDir());
  edit.SetText("<a>b");
  EXPECT_TRUE(edit.GetModify()) << "SetText";
  edit.SetModify(false);
  edit.SetSel(0, 3);
  edit.SetSelectionStyle(STYLE_TAG);
  edit.RecolorAll();
  EXPECT_FALSE(edit.GetModify()) << "styling";
  edit.SetSel(4, 4);
  edit.ReplaceSel("c", true);
  EXPECT_TRUE(edit.GetModify()) << "recorded replace";
  edit.SetModify(false);
  edit.SetSel(0, 1);
  edit.ReplaceSel("[", false);
  EXPECT_TRUE(edit.GetModify()) << "unrecorded replace";
  EXPECT_FALSE(edit.CanUndo()) << "history before an unrecorded change is gone";
  edit.SetModify(false);
  EXPECT_FALSE(edit.GetModify());
  edit.SetModify(true);
  EXPECT_TRUE(edit.GetModify()) << "SetModify(true)";
}

// A main window whose actions hold the accelerators, around the control.
struct AcceleratorWindow {
  // The rig must outlive this object, since its control becomes the central widget here and is
  // handed back in the destructor.
  explicit AcceleratorWindow(QtKeystrokeRig& rig) {
    window.setCentralWidget(&rig.edit);
    for (const QKeySequence& k : {QKeySequence(Qt::CTRL | Qt::Key_S), QKeySequence(Qt::SHIFT | Qt::Key_Return),
                                  QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::Key_F5),
                                  QKeySequence(Qt::CTRL | Qt::Key_Insert), QKeySequence(Qt::SHIFT | Qt::Key_Delete)}) {
      auto* a = new QAction(&window);
      a->setShortcut(k);
      // The key is captured by value because the loop's reference ends with the loop. The captured
      // this ties the connections to the object's address, so it must stay where it was built.
      QObject::connect(a, &QAction::triggered, [this, k] { triggered.push_back(k); });
      // A shortcut works only once its action belongs to a widget, and by default only while that
      // widget's window is active, hence the activation below.
      window.addAction(a);
    }
    window.show();
    window.activateWindow();
    rig.edit.setFocus();
    (void)QTest::qWaitForWindowExposed(&window);
  }
  // QMainWindow owns its central widget and would delete it, but the control is a member of the
  // rig. Taking it back first prevents a second destruction.
  ~AcceleratorWindow() { window.takeCentralWidget(); }
  QMainWindow window;
  std::vector<QKeySequence> triggered;
};

TEST(HtmlEditKeys, AcceleratorsReachTheMainWindowAndTypeNothing) {
  QtKeystrokeRig rig;
  AcceleratorWindow main(rig);
  rig.edit.SetText("<p>ab");
  rig.edit.SetSel(4, 4);
  // The same six combinations the window has actions for; a key added here needs its action there,
  // or the count below fails.
  const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {
      {Qt::Key_S, Qt::ControlModifier},     {Qt::Key_Return, Qt::ShiftModifier},
      {Qt::Key_Return, Qt::ControlModifier}, {Qt::Key_F5, Qt::NoModifier},
      {Qt::Key_Insert, Qt::ControlModifier}, {Qt::Key_Delete, Qt::ShiftModifier},
  };
  for (const auto& [key, mods] : keys) QTest::keyClick(&rig.edit, key, mods);
  // Lets anything still queued arrive before the checks, so a character that came late would show
  // in the text.
  DeliverPostedEvents();
  EXPECT_EQ(main.triggered.size(), std::size(keys));
  EXPECT_EQ(FormatMarked(rig.edit.GetText(), rig.edit.GetSel()), "<p>a|b");
}

// No window with actions is set up here, so nothing claims the keys and the control itself must
// drop them.
TEST(HtmlEditKeys, CommandCombinationsWithoutAnActionTypeNothing) {
  QtKeystrokeRig rig;
  rig.edit.SetText("ab");
  rig.edit.SetSel(1, 1);
  QTest::keyClick(&rig.edit, Qt::Key_Q, Qt::ControlModifier);
  QTest::keyClick(&rig.edit, Qt::Key_X, Qt::AltModifier);
  QTest::keyClick(&rig.edit, Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
  DeliverPostedEvents();
  EXPECT_EQ(FormatMarked(rig.edit.GetText(), rig.edit.GetSel()), "a|b");
}

TEST(HtmlEditKeys, EditingKeysWithModifiersStayWithTheControl) {
  QtKeystrokeRig rig;
  rig.edit.SetText("one two\r\nthree");
  rig.edit.SetSel(0, 0);
  QTest::keyClick(&rig.edit, Qt::Key_Right, Qt::ControlModifier);
  EXPECT_EQ(rig.edit.GetSel(), (Selection{4, 4})) << "Ctrl+Right: next word";
  QTest::keyClick(&rig.edit, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
  // "one two" is 7 bytes, the line end 2 and "three" 5, so the text ends at 14. The Tab that
  // follows replaces bytes 4 to 14 and leaves "one " before it.
  EXPECT_EQ(rig.edit.GetSel(), (Selection{4, 14})) << "Ctrl+Shift+End: select to the end";
  QTest::keyClick(&rig.edit, Qt::Key_Tab);
  EXPECT_EQ(rig.edit.GetText(), "one \t") << "Tab types over the selection, focus stays";
  EXPECT_TRUE(rig.edit.hasFocus());
}

TEST(HtmlEditKeys, TypingAtTheTextLimitInsertsNothing) {
  QtKeystrokeRig rig;
  rig.edit.SetText("abc");
  rig.edit.SetTextLimit(4);
  rig.edit.SetSel(3, 3);
  // "abc" has room for one byte under the limit of 4: "x" goes in, then "y" and the line end are
  // refused. Typing "Z" over the "a" keeps the length at 4 and is taken.
  rig.keyboard.Type("xy{Enter}");
  EXPECT_EQ(rig.edit.GetText(), "abcx");
  rig.edit.SetSel(0, 1);
  rig.keyboard.Type("Z");
  EXPECT_EQ(rig.edit.GetText(), "Zbcx") << "replacing within the limit is typing as usual";
}

TEST(HtmlEditKeys, UndoOfBackspaceAndDeleteBringsBackTheStyles) {
  QtKeystrokeRig rig;
  rig.edit.SetText("<a href=\"x\">t");
  rig.edit.RecolorAll();
  const std::string coloured = StyledText(rig.edit);
  rig.edit.SetSel(10, 10);
  // The caret at 10 stands just after the x. The backspaces remove the x and the opening quote,
  // and Del removes the closing quote, so the deletions run in both directions.
  rig.keyboard.Type("{BS}{BS}{Del}");
  ASSERT_EQ(rig.edit.GetText(), "<a href=>t");
  while (rig.edit.CanUndo()) rig.edit.Undo();
  EXPECT_EQ(StyledText(rig.edit), coloured);
}

// Deleted styles are kept piece by piece: a selection much longer than a
// piece, replaced, comes back with every style on undo.
TEST(HtmlEditKeys, UndoOfReplacingALongSelectionBringsBackTheStyles) {
  std::string text;
  while (text.size() < 300000) text += "<a href=\"x\">t</a><!-- c -->\r\n";
  CHtmlEdit edit(nullptr, TestWordListDir());
  edit.SetText(text);
  edit.RecolorAll();
  const std::string coloured = StyledText(edit);
  // Leaves 5 bytes before the selection and 7 after it, so with the "z" put in the length is 5 + 1
  // + 7 = 13.
  edit.SetSel(5, static_cast<Position>(text.size()) - 7);
  edit.ReplaceSel("z", true);
  ASSERT_EQ(edit.GetTextLength(), 13);
  edit.Undo();
  EXPECT_EQ(edit.GetText(), text);
  // Compared as a bool, so a failure does not print two style strings for a text of 300000 bytes
  // or more.
  EXPECT_TRUE(StyledText(edit) == coloured);
}

TEST(HtmlEditWindow, MessageBoxIsCaptionedWithTheProgramNameAndHasOneOk) {
  QtKeystrokeRig rig;
  rig.edit.ShowMessage("タグが不正です。");
  // Fatal, because the next line reads the first box and there must be one.
  ASSERT_EQ(rig.dialogs.boxes.size(), 1u);
  const DialogAnswerer::Box& box = rig.dialogs.boxes[0];
  EXPECT_EQ(box.text, "タグが不正です。");
  EXPECT_EQ(box.caption, AppName().toStdString());
  EXPECT_FALSE(box.hasIcon);
  EXPECT_EQ(box.buttons, 1);
}

// Checks both sides of the event loop: PostChar returns with the text untouched, and the character
// goes in, with its popup, once events are delivered.
TEST(HtmlEditWindow, PostedCharactersReachTheHandlerFromTheEventLoop) {
  QtKeystrokeRig rig;
  rig.edit.SetText("");
  rig.edit.PostChar('<');
  EXPECT_EQ(rig.edit.GetText(), "") << "nothing before the event loop runs";
  DeliverPostedEvents();
  EXPECT_EQ(rig.edit.GetText(), "<");
  EXPECT_EQ(rig.edit.popupMode(), PM_TAGS) << "the handler saw it, as a typed key";
}

TEST(HtmlEditWindow, TextChangedComesOnceAChangeIsMade) {
  QtKeystrokeRig rig;
  rig.edit.SetText("ab");
  std::vector<std::string> seen;
  // Connected after SetText, so that change is not in the list. The handler reads the text during
  // the signal, so each entry also shows that the change was already made when it came.
  QObject::connect(&rig.edit, &QsciScintilla::textChanged,
                   [&] { seen.push_back(rig.edit.GetText()); });
  rig.edit.SetSel(2, 2);
  rig.edit.ReplaceSel("c", true);
  rig.keyboard.Type("{BS}{Left}");
  rig.edit.Undo();
  rig.edit.SetSel(0, 1);
  rig.edit.SetSelectionStyle(STYLE_TAG);
  // The replacement gives "abc", the backspace "ab" and the undo "abc" again. The Left key, the
  // selection and the styling add no entry.
  EXPECT_EQ(seen, (std::vector<std::string>{"abc", "ab", "abc"}));
}

}  // namespace
}  // namespace lumbrel::test
