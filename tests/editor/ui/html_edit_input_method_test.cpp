// SPDX-License-Identifier: GPL-3.0-or-later
// The text control and an input method: the events fcitx5 + mozc send for
// "nihongo", a conversion, several segments and Escape. The composition
// shows at the caret and nothing reaches the text, the handlers or the popup
// until it is committed; the commit is typed one character at a time.
#include <gtest/gtest.h>

#include <QImage>
#include <QInputMethodEvent>
#include <QTextCharFormat>
#include <memory>

#include "editor/ui/preedit_overlay.h"
#include "editor/ui/qt_keystroke_rig.h"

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
