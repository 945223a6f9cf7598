// SPDX-License-Identifier: GPL-3.0-or-later
// The text control and an input method: the events fcitx5 + mozc send for
// "nihongo", a conversion, several segments and Escape. The composition
// shows at the caret and nothing reaches the text, the handlers or the popup
// until it is committed; the commit is typed one character at a time.
#include <gtest/gtest.h>

#include <QFocusEvent>
#include <QImage>
#include <QInputMethodEvent>
#include <QTextCharFormat>
#include <memory>

#include "assist/ui/completion_popup.h"
#include "editor/ui/preedit_overlay.h"
#include "editor/ui/qt_keystroke_rig.h"
#include "support/styled_text.h"

namespace lumbrel::test {
namespace {

using Attr = QInputMethodEvent::Attribute;

struct Segment {
  int start, length;
  bool highlighted;  // the segment being converted
};

QTextCharFormat SegmentFormat(bool highlighted) {
  QTextCharFormat f;
  if (highlighted) {
    f.setBackground(Qt::darkBlue);
    f.setForeground(Qt::white);
  } else {
    f.setUnderlineStyle(QTextCharFormat::DashUnderline);
  }
  return f;
}

// A preedit event as the input method sends it: one format a segment, then the cursor.
using Event = std::unique_ptr<QInputMethodEvent>;

Event Preedit(const QString& text, const std::vector<Segment>& segments, int cursor) {
  QList<Attr> attrs;
  for (const Segment& s : segments)
    attrs.append(Attr(QInputMethodEvent::TextFormat, s.start, s.length, SegmentFormat(s.highlighted)));
  attrs.append(Attr(QInputMethodEvent::Cursor, cursor, 1));
  return std::make_unique<QInputMethodEvent>(text, attrs);
}

Event Raw(const QString& text) {
  return Preedit(text, {{0, static_cast<int>(text.size()), false}}, static_cast<int>(text.size()));
}

Event Commit(const QString& text) {
  auto e = std::make_unique<QInputMethodEvent>();
  e->setCommitString(text);
  return e;
}

// What follows a commit: no text, only where the cursor is.
Event CursorOnly() {
  return std::make_unique<QInputMethodEvent>(QString(), QList<Attr>{Attr(QInputMethodEvent::Cursor, 0, 1)});
}

class InputMethodTest : public testing::Test {
 protected:
  void Load(const char* marked) {
    const MarkedText m = ParseMarked(marked);
    rig.edit.SetText(m.text);
    rig.edit.SetSel(m.sel.start, m.sel.end);
    rig.edit.SetModify(false);
  }
  void Send(const Event& e) {
    QApplication::sendEvent(&rig.edit, e.get());
    DeliverPostedEvents();
  }
  std::string Marked() { return FormatMarked(rig.edit.GetText(), rig.edit.GetSel()); }
  std::string Shown() {
    const PreeditOverlay* p = rig.edit.preeditWindow();
    return p && p->isVisible() ? p->Text().toStdString() : std::string();
  }
  QPoint CaretPoint() {
    const long caret = rig.edit.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    return {static_cast<int>(rig.edit.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, caret)),
            static_cast<int>(rig.edit.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, caret))};
  }
  // The first text line of the viewport, composition included.
  QImage FirstLine() { return rig.edit.viewport()->grab(QRect(0, 0, 300, 20)).toImage(); }
  QImage Line(int line) {
    const QWidget* v = rig.edit.viewport();
    const int h = static_cast<int>(rig.edit.SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0UL));
    return rig.edit.viewport()->grab(QRect(0, line * h, v->width(), h)).toImage();
  }
  int XOf(long p) {
    return static_cast<int>(rig.edit.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, p));
  }
  QRect CursorRect() { return static_cast<QWidget&>(rig.edit).inputMethodQuery(Qt::ImCursorRectangle).toRect(); }
  // What the text, modified flag and undo history are, taken to compare.
  struct State {
    std::string marked;
    bool modified, canUndo;
    bool operator==(const State&) const = default;
  };
  State Now() { return {Marked(), rig.edit.GetModify(), rig.edit.CanUndo()}; }
  // The control's blinking caret kept out of pictures compared.
  void HideCaret() {
    rig.edit.SendScintilla(QsciScintillaBase::SCI_SETCARETSTYLE, QsciScintillaBase::CARETSTYLE_INVISIBLE);
  }
  long CaretStyle() { return rig.edit.SendScintilla(QsciScintillaBase::SCI_GETCARETSTYLE); }

  QtKeystrokeRig rig;
};

TEST_F(InputMethodTest, CompositionShowsAtCaretAndTypesNothing) {
  Load("ab|c");
  const QImage before = FirstLine();
  const long caretStyle = CaretStyle();
  for (const char* step : {"ｎ", "に", "にｈ", "にほ", "にほｎ", "にほんｇ", "にほんご"}) {
    SCOPED_TRACE(step);
    Send(Raw(QString::fromUtf8(step)));
    EXPECT_EQ(Shown(), step);
    EXPECT_EQ(rig.edit.preeditWindow()->pos(), CaretPoint());
    EXPECT_EQ(Marked(), "ab|c") << "the text holds no composition";
    EXPECT_FALSE(rig.edit.GetModify());
    EXPECT_FALSE(rig.edit.CanUndo());
    EXPECT_EQ(rig.edit.popupMode(), PM_NONE);
  }
  EXPECT_NE(FirstLine(), before) << "the composition is drawn on the caret's line";
  EXPECT_NE(CaretStyle(), caretStyle) << "the control's caret gives way to the composition's";

  Send(Preedit(QStringLiteral("日本語"), {{0, 3, true}}, 0));
  EXPECT_EQ(Shown(), "日本語");
  EXPECT_EQ(Marked(), "ab|c");

  Send(Commit(QStringLiteral("日本語")));
  Send(CursorOnly());
  EXPECT_EQ(Shown(), "");
  EXPECT_EQ(Marked(), "ab日本語|c");
  EXPECT_TRUE(rig.edit.GetModify());
  EXPECT_EQ(CaretStyle(), caretStyle);
}

// Columns [from, from + width) of a and the same width from `to` in b are the same pixels.
bool SamePixels(const QImage& a, int from, const QImage& b, int to, int width) {
  if (width <= 0 || from + width > a.width() || to + width > b.width() || a.height() != b.height()) return false;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < width; ++x)
      if (a.pixel(from + x, y) != b.pixel(to + x, y)) return false;
  return true;
}

// Composing between は and 晴 stands in the line: 晴れです。… is drawn
// further right by the composition's width, pixel for pixel as before, and
// nothing of the text, the modified flag or the undo history changes until
// the commit, which is typed as keys would be.
TEST_F(InputMethodTest, CompositionInTheMiddlePushesTheRestAside) {
  Load("<P>今日は|晴れです。<B>明日</B>は");
  rig.edit.RecolorAll();  // tags blue and bold after the caret too
  rig.edit.SetSel(12, 12);
  rig.keyboard.Type("x{BS}");  // an undo history and a modified text to keep
  const State before = Now();
  const long caret = rig.edit.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
  const int x0 = XOf(caret);
  // The composition's cursor stands on the first column after it.
  const int tailWidth = XOf(static_cast<long>(rig.edit.GetTextLength())) - x0 - 2;
  HideCaret();
  const QImage shown = Line(0);
  for (const QString& step : {QStringLiteral("ｎ"), QStringLiteral("に"), QStringLiteral("にほ"),
                              QStringLiteral("にほんご")}) {
    SCOPED_TRACE(step.toStdString());
    Send(Raw(step));
    const QImage composing = Line(0);
    const int w = rig.edit.preeditWindow()->Width();
    ASSERT_GT(w, 0);
    EXPECT_TRUE(SamePixels(shown, 0, composing, 0, x0)) << "the line before the caret stays";
    EXPECT_TRUE(SamePixels(shown, x0 + 2, composing, x0 + w + 2, tailWidth)) << "the rest moves aside by " << w;
    EXPECT_FALSE(SamePixels(shown, x0, composing, x0, w)) << "the composition is drawn there";
    EXPECT_EQ(Now(), before);
  }
  Send(Preedit(QStringLiteral("日本語"), {{0, 3, true}}, 0));
  EXPECT_TRUE(SamePixels(shown, x0 + 2, Line(0), x0 + rig.edit.preeditWindow()->Width() + 2, tailWidth));
  EXPECT_EQ(Now(), before);
  Send(Commit(QStringLiteral("日本語")));
  Send(CursorOnly());
  EXPECT_EQ(Marked(), "<P>今日は日本語|晴れです。<B>明日</B>は");
  EXPECT_EQ(rig.edit.GetStyleAt(static_cast<Position>(caret)), STYLE_TEXT) << "coloured as typing colours it";
  rig.keyboard.Type("{Undo}");
  EXPECT_EQ(Marked(), before.marked) << "one Undo takes the commit back, and only it";
  rig.keyboard.Type("{Undo}");
  EXPECT_EQ(Marked(), "<P>今日はx|晴れです。<B>明日</B>は") << "the history before composing is intact";
}

// At a line's end the composition has nothing to move; the next line stays.
TEST_F(InputMethodTest, CompositionAtALineEndLeavesTheNextLine) {
  Load("abc|\r\ndef");
  const QImage second = Line(1);
  Send(Raw(QStringLiteral("にほんご")));
  EXPECT_EQ(Line(1), second);
  EXPECT_EQ(rig.edit.preeditWindow()->geometry().top(), 0);
  EXPECT_EQ(Marked(), "abc|\r\ndef");
  Send(Commit(QStringLiteral("日本")));
  EXPECT_EQ(Marked(), "abc日本|\r\ndef");
}

// Backspace down to nothing, Escape and the loss of the focus all leave
// the line drawn, and the text kept, exactly as before composing.
TEST_F(InputMethodTest, CompositionLeftLeavesEverythingAsBefore) {
  for (const char* how : {"backspace", "escape", "focus"}) {
    SCOPED_TRACE(how);
    Load("ab|cd");
    HideCaret();
    const State before = Now();
    const QImage shown = Line(0);
    Send(Raw(QStringLiteral("にほ")));
    EXPECT_NE(Line(0), shown);
    if (how == std::string("backspace")) {
      Send(Raw(QStringLiteral("に")));
      Send(std::make_unique<QInputMethodEvent>());
    } else if (how == std::string("escape")) {
      Send(std::make_unique<QInputMethodEvent>());
    } else {
      QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
      QApplication::sendEvent(&rig.edit, &out);
    }
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(Now(), before);
    EXPECT_EQ(Line(0), shown);
  }
}

// The input method's cursor rectangle is the focused segment's, told on every change.
TEST_F(InputMethodTest, CursorRectangleFollowsTheFocusedSegment) {
  Load("ab|c");
  const int x0 = XOf(2);
  const QString text = QStringLiteral("私は日本語を話す");
  Send(Preedit(text, {{0, 2, true}, {2, 4, false}, {6, 2, false}}, 0));
  EXPECT_EQ(CursorRect().x(), x0);
  Send(Preedit(text, {{0, 2, false}, {2, 4, true}, {6, 2, false}}, 2));
  const int second = CursorRect().x();
  EXPECT_GT(second, x0);
  Send(Preedit(text, {{0, 2, false}, {2, 4, false}, {6, 2, true}}, 6));
  EXPECT_GT(CursorRect().x(), second);
  EXPECT_EQ(CursorRect().x(), x0 + rig.edit.preeditWindow()->CursorX());
  Send(Commit(text));
  EXPECT_EQ(CursorRect().x(), XOf(rig.edit.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS)));
}

// Near the right edge of a long line the view scrolls to keep the
// composition's cursor in sight.
TEST_F(InputMethodTest, CompositionAtTheRightEdgeScrollsIntoView) {
  const std::string line(200, 'a');
  Load((line + "|").c_str());
  rig.edit.SendScintilla(QsciScintillaBase::SCI_SETXOFFSET, 0UL);
  rig.edit.SetSel(70, 70);
  const int width = rig.edit.viewport()->width();
  ASSERT_LT(XOf(70), width);
  QString text;
  for (int i = 0; i < 30; ++i) {
    text += QStringLiteral("あ");
    Send(Raw(text));
    const int x = CursorRect().x();
    EXPECT_GE(x, 0);
    EXPECT_LT(x, width) << i;
  }
  EXPECT_GT(rig.edit.SendScintilla(QsciScintillaBase::SCI_GETXOFFSET), 0);
  EXPECT_EQ(rig.edit.GetSel(), (Selection{70, 70}));
}

// A caret scrolled out of sight comes back into view when composing starts.
TEST_F(InputMethodTest, CompositionBringsTheCaretIntoView) {
  std::string text = "ab|";
  for (int i = 0; i < 200; ++i) text += "\r\nline";
  Load(text.c_str());
  rig.edit.SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, 100UL);
  Send(Raw(QStringLiteral("に")));
  EXPECT_TRUE(rig.edit.viewport()->rect().contains(CursorRect().topLeft()));
  EXPECT_EQ(rig.edit.preeditWindow()->geometry().top(), 0);
}

// The completion list gives way to the candidates while composing and
// comes back for the commit.
TEST_F(InputMethodTest, CompletionListHidesWhileComposing) {
  Load("|");
  rig.keyboard.Type("<");
  ASSERT_TRUE(rig.edit.popupWindow().isVisible());
  Send(Raw(QStringLiteral("ｔ")));
  EXPECT_FALSE(rig.edit.popupWindow().isVisible());
  EXPECT_EQ(rig.edit.popupMode(), PM_TAGS);
  Send(Commit(QStringLiteral("TA")));
  EXPECT_TRUE(rig.edit.popupWindow().isVisible());
  EXPECT_EQ(SelectedRowText(rig.edit.popup()), "TABLE\tテーブル");
  Send(Raw(QStringLiteral("ｔ")));
  Send(std::make_unique<QInputMethodEvent>());
  EXPECT_TRUE(rig.edit.popupWindow().isVisible()) << "back after an Escape too";
}

// A commit is coloured, checked and undone exactly as the same characters
// typed on the keyboard: in text, in a tag, in a quoted value, in a comment.
TEST_F(InputMethodTest, CommitTypesAsTheKeyboardDoes) {
  for (const char* start : {"<P>|", "<A |", "<A HREF=\"|", "<!-- |"}) {
    SCOPED_TRACE(start);
    Load(start);
    rig.keyboard.Type("ab");
    const std::string typed = StyledText(rig.edit);
    rig.keyboard.Type("{Undo}");
    const std::string undone = Marked();

    Load(start);
    Send(Raw(QStringLiteral("ａｂ")));
    Send(Commit(QStringLiteral("ab")));
    EXPECT_EQ(StyledText(rig.edit), typed);
    rig.keyboard.Type("{Undo}");
    EXPECT_EQ(Marked(), undone);
  }
}

TEST_F(InputMethodTest, SeveralSegmentsCommitTogether) {
  Load("|");
  const QString text = QStringLiteral("私は日本語を話す");
  Send(Preedit(text, {{0, 2, true}, {2, 4, false}, {6, 2, false}}, 2));
  EXPECT_EQ(Shown(), text.toStdString());
  Send(Preedit(text, {{0, 2, false}, {2, 4, true}, {6, 2, false}}, 6));
  EXPECT_EQ(Marked(), "|");
  Send(Commit(text));
  EXPECT_EQ(Shown(), "");
  EXPECT_EQ(Marked(), "私は日本語を話す|");
}

TEST_F(InputMethodTest, EscapeEndsTheCompositionWithoutText) {
  Load("x|");
  const long caretStyle = CaretStyle();
  Send(Raw(QStringLiteral("にほんご")));
  Send(Preedit(QStringLiteral("日本語"), {{0, 3, true}}, 0));
  Send(Raw(QStringLiteral("にほんご")));  // the first Escape: back to the reading
  EXPECT_EQ(Shown(), "にほんご");
  Send(std::make_unique<QInputMethodEvent>());  // the second: nothing left, nothing committed
  EXPECT_EQ(Shown(), "");
  EXPECT_EQ(Marked(), "x|");
  EXPECT_FALSE(rig.edit.GetModify());
  EXPECT_EQ(CaretStyle(), caretStyle);
}

TEST_F(InputMethodTest, PopupSeesNothingUntilTheCommit) {
  Load("|");
  rig.keyboard.Type("<");
  ASSERT_EQ(rig.edit.popupMode(), PM_TAGS);
  Send(Raw(QStringLiteral("ｔ")));
  EXPECT_EQ(rig.edit.popupMode(), PM_TAGS);
  EXPECT_EQ(SelectedRowText(rig.edit.popup()), "!--\tcomment");
  EXPECT_EQ(Marked(), "<|");
  // Committed, each character goes through the handler as if typed: the
  // list follows "T", "A", and ">" then accepts TABLE.
  Send(Commit(QStringLiteral("TA")));
  EXPECT_EQ(SelectedRowText(rig.edit.popup()), "TABLE\tテーブル");
  rig.keyboard.Type(">");
  EXPECT_EQ(Marked(), "<TABLE>|");
  EXPECT_TRUE(rig.Messages().empty());
}

TEST_F(InputMethodTest, CompositionFollowsTheCaret) {
  Load("abc\r\ndef|");
  Send(Raw(QStringLiteral("に")));
  EXPECT_EQ(rig.edit.preeditWindow()->pos(), CaretPoint());
  rig.edit.SetSel(1, 1);
  rig.edit.viewport()->repaint();
  EXPECT_EQ(rig.edit.preeditWindow()->pos(), CaretPoint());
  EXPECT_EQ(CaretPoint().y(), 0);
}

}  // namespace
}  // namespace lumbrel::test
