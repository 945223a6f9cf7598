// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/memory_surface.h"

#include <gtest/gtest.h>

#include "editor/virtual_keys.h"

namespace lumbrel {
namespace {

// Drives the in-memory editing surface the way a control is driven: Key sets the current message
// and then has DefaultKey handle it, in that order because DefaultKey takes no argument. The tests
// set a selection, act on it, and read back text, selection and styles. Positions are byte offsets
// throughout, and a selection runs from its first byte up to, but not including, its end. The
// clipboard is shared state outside any one surface, so the test that uses it has to clear it.
void Key(MemorySurface& s, KeyMessage::Kind kind, int code) {
  s.SetCurrentMessage({kind, code});
  s.DefaultKey();
}

TEST(MemorySurface, PositionsAreBytes) {
  MemorySurface s("a\r\nb");
  EXPECT_EQ(s.TextView().find('b'), 3u);
  MemorySurface j("日<");
  EXPECT_EQ(j.TextView().find('<'), 3u);  // a Japanese character is 3 bytes in UTF-8
}

// The ends may come in either order and read back sorted, so (5, 2) gives {2, 5}. An end of -1
// means the end of the text, which in an empty text is 0.
TEST(MemorySurface, SelectionRanges) {
  MemorySurface s("abcdefgh");
  s.SetSel(5, 2);
  EXPECT_EQ(s.GetSel(), (Selection{2, 5}));
  s.SetSelectionStyle(STYLE_TAG);
  for (Position p = 0; p < 8; ++p)
    EXPECT_EQ(s.GetStyleAt(p), (p >= 2 && p < 5) ? STYLE_TAG : STYLE_TEXT) << p;
  s.SetSel(0, -1);
  EXPECT_EQ(s.GetSel(), (Selection{0, 8}));
  EXPECT_EQ(s.GetSelText(), "abcdefgh");
  s.SetSel(3, 3);
  EXPECT_EQ(s.GetSelText(), "");

  MemorySurface empty;
  empty.SetSel(0, -1);
  EXPECT_EQ(empty.GetSel(), (Selection{0, 0}));
}

TEST(MemorySurface, InsertionStyleRules) {
  MemorySurface s("abcdef");
  s.SetSel(0, 3);
  s.SetSelectionStyle(STYLE_TAG);
  // Rule 1: an empty selection takes the style of the byte before it; at 0, the first byte's.
  s.SetSel(3, 3);
  // The caret at 3 follows byte 2, the last one styled as a tag; at 4 it follows byte 3, which is
  // plain.
  EXPECT_EQ(s.GetInsertionStyle(), STYLE_TAG);
  s.SetSel(4, 4);
  EXPECT_EQ(s.GetInsertionStyle(), STYLE_TEXT);
  s.SetSel(0, 0);
  EXPECT_EQ(s.GetInsertionStyle(), STYLE_TAG);
  // Rule 2 and 3: an empty selection's style changes no byte; the next text takes it.
  s.SetSel(6, 6);
  s.SetSelectionStyle(STYLE_VALUE);
  EXPECT_EQ(s.GetStyleAt(5), STYLE_TEXT);
  s.ReplaceSel("x", true);
  EXPECT_EQ(s.GetStyleAt(6), STYLE_VALUE);
  // Rule 3 over a selection: the first byte's style; rule 4: the insertion style follows.
  s.SetSel(1, 5);
  s.SetSelectionStyle(STYLE_COMMENT);
  s.ReplaceSel("yz", true);
  // Bytes 1 to 4 of "abcdefx" give way to "yz", and the caret ends at 1 + 2 = 3.
  EXPECT_EQ(s.GetText(), "ayzfx");
  EXPECT_EQ(s.GetStyleAt(1), STYLE_COMMENT);
  EXPECT_EQ(s.GetStyleAt(2), STYLE_COMMENT);
  EXPECT_EQ(s.GetInsertionStyle(), STYLE_COMMENT);
  EXPECT_EQ(s.GetSel(), (Selection{3, 3}));

  MemorySurface empty;
  empty.SetDefaultFormat("face", 240, RGB(1, 2, 3));
  empty.SetSel(0, 0);
  // With no byte to take a style from, the default format supplies it.
  EXPECT_EQ(empty.GetInsertionStyle(), (CharStyle{RGB(1, 2, 3), false}));
}

TEST(MemorySurface, ReplaceSelLeavesCaretAfterText) {
  MemorySurface s("0123456789");
  s.SetSel(4, 9);
  s.ReplaceSel("abc", true);
  EXPECT_EQ(s.GetSel(), (Selection{7, 7}));
  EXPECT_EQ(s.GetText(), "0123abc9");
}

// An insertion made with false marks the text as modified but leaves nothing to undo. After the
// undoable replacement is taken back, the "d" therefore stays and CanUndo is false again.
TEST(MemorySurface, UndoOnlyWhatIsUndoable) {
  MemorySurface s("abc");
  // Clears the flag so that the check below can only see the change made by ReplaceSel.
  s.SetModify(false);
  EXPECT_FALSE(s.CanUndo());
  s.SetSel(3, 3);
  s.ReplaceSel("d", false);
  EXPECT_TRUE(s.GetModify());
  EXPECT_FALSE(s.CanUndo());
  s.SetSel(1, 2);
  s.SetSelectionStyle(STYLE_TAG);
  s.ReplaceSel("XY", true);
  EXPECT_EQ(s.GetText(), "aXYcd");
  s.Undo();
  EXPECT_EQ(s.GetText(), "abcd");
  EXPECT_EQ(s.GetStyleAt(1), STYLE_TAG);  // the removed byte's style comes back too
  EXPECT_FALSE(s.CanUndo());
}

// Lines keep their own line ends. CR LF, a lone LF and a lone CR each end a line, and a text that
// finishes with a line end has one more, empty line after it.
TEST(MemorySurface, LinesAndEmptyText) {
  MemorySurface empty;
  EXPECT_EQ(empty.GetLineCount(), 1);
  EXPECT_EQ(empty.GetLine(0), "");

  struct Case {
    const char* text;
    std::vector<std::string> lines;
  } cases[] = {
      {"a\r\nb", {"a\r\n", "b"}},
      {"a\r\nb\r\n", {"a\r\n", "b\r\n", ""}},
      {"\r\n", {"\r\n", ""}},
      {"a\nb", {"a\n", "b"}},
      {"a\rb", {"a\r", "b"}},
  };
  for (const auto& c : cases) {
    MemorySurface s(c.text);
    // Has to stop here on a mismatch: the loop runs to the surface's line count and would index
    // past the expected lines.
    ASSERT_EQ(s.GetLineCount(), static_cast<Line>(c.lines.size())) << c.text;
    std::string joined;
    for (Line i = 0; i < s.GetLineCount(); ++i) {
      EXPECT_EQ(s.GetLine(i), c.lines[i]) << c.text << " line " << i;
      joined += s.GetLine(i);
    }
    EXPECT_EQ(joined, c.text);  // the lines give the text back byte for byte
  }
}

// The first flag makes the search respect case, the second limits it to whole words. The search
// does not wrap: from 7, the whole word "table" is not found although it stands at 6. "tables"
// begins at 12, so its first five letters match as {12, 17}.
TEST(MemorySurface, FindText) {
  MemorySurface s("Table table tables");
  using M = CEditSurface::Match;
  EXPECT_EQ(s.FindText("table", 0, false, false), (M{0, 5}));
  EXPECT_EQ(s.FindText("table", 0, true, false), (M{6, 11}));
  EXPECT_EQ(s.FindText("table", 7, false, false), (M{12, 17}));
  EXPECT_EQ(s.FindText("table", 7, false, true), std::nullopt);
  EXPECT_EQ(s.FindText("tables", 0, false, true), (M{12, 18}));
  EXPECT_EQ(s.FindText("s", s.GetTextLength(), false, false), std::nullopt);
  EXPECT_EQ(s.FindText("", 0, false, false), std::nullopt);  // an empty search finds nothing
}

TEST(MemorySurface, TypingAndDeletingKeys) {
  MemorySurface s;
  // 13 becomes CR LF and 0x65E5 its three UTF-8 bytes, while 27 and 8 insert nothing. Deleting
  // backwards happens on the VK_BACK key-down, not on character 8.
  for (int c : {int{'a'}, 13, 0x65E5, 9, 27, 8}) Key(s, KeyMessage::Char, c);
  EXPECT_EQ(s.GetText(), "a\r\n日\t");
  Key(s, KeyMessage::KeyDown, VK_BACK);  // the tab
  Key(s, KeyMessage::KeyDown, VK_BACK);  // the whole Japanese character
  EXPECT_EQ(s.GetText(), "a\r\n");
  Key(s, KeyMessage::KeyDown, VK_BACK);  // the whole CR LF
  EXPECT_EQ(s.GetText(), "a");
  Key(s, KeyMessage::KeyDown, VK_LEFT);
  Key(s, KeyMessage::KeyDown, VK_DELETE);
  EXPECT_EQ(s.GetText(), "");
  Key(s, KeyMessage::KeyDown, VK_BACK);  // nothing left: no change, no crash
  EXPECT_EQ(s.GetText(), "");

  MemorySurface bad(std::string("x\xE6\x97", 3));  // a cut multibyte sequence
  bad.SetSel(3, 3);
  Key(bad, KeyMessage::KeyDown, VK_BACK);
  // An incomplete sequence has no whole character to remove, so one byte goes.
  EXPECT_EQ(bad.GetText(), std::string("x\xE6", 2));
}

TEST(MemorySurface, ArrowsMoveByWholeCharacters) {
  MemorySurface s("ab\r\n日本\r\nx");
  s.SetSel(2, 2);
  Key(s, KeyMessage::KeyDown, VK_RIGHT);
  EXPECT_EQ(s.GetSel(), (Selection{4, 4}));
  Key(s, KeyMessage::KeyDown, VK_RIGHT);
  EXPECT_EQ(s.GetSel(), (Selection{7, 7}));
  Key(s, KeyMessage::KeyDown, VK_DOWN);
  EXPECT_EQ(s.GetSel(), (Selection{13, 13}));  // column 3 of "x" is past its end
  Key(s, KeyMessage::KeyDown, VK_UP);
  // Up starts from column 1, where the caret was held back, not from the earlier column 3. That
  // leads to 4 + 1 = 5, inside the character that starts at 4, so the caret settles on 4.
  EXPECT_EQ(s.GetSel(), (Selection{4, 4}));
  Key(s, KeyMessage::KeyDown, VK_END);
  // Before the CR LF at 10, not after it.
  EXPECT_EQ(s.GetSel(), (Selection{10, 10}));
  Key(s, KeyMessage::KeyDown, VK_LEFT);
  EXPECT_EQ(s.GetSel(), (Selection{7, 7}));
}

TEST(MemorySurface, ClipboardPastesCrLf) {
  // Contents left by an earlier test would make CanPaste true; the reset at the end does the same
  // for later tests.
  MemorySurface::Clipboard().reset();
  MemorySurface s("one\ntwo");
  EXPECT_FALSE(s.CanPaste());
  s.SetSel(0, -1);
  s.Copy();
  EXPECT_TRUE(s.CanPaste());
  s.SetSel(-1, -1);
  s.Paste();
  // The pasted copy has CR LF where the text it came from keeps its lone LF.
  EXPECT_EQ(s.GetText(), "one\ntwoone\r\ntwo");
  s.SetSel(0, 3);
  s.Cut();
  EXPECT_EQ(s.GetText(), "\ntwoone\r\ntwo");
  EXPECT_EQ(*MemorySurface::Clipboard(), "one");
  MemorySurface::Clipboard().reset();
}

// The limit counts the resulting text: 3 + 3 bytes exceed 5, so "def" is refused whole instead of
// being cut to "de", while 3 + 2 just fits.
TEST(MemorySurface, TextLimitRefusesWithoutCutting) {
  MemorySurface s("abc");
  s.SetTextLimit(5);
  s.SetSel(3, 3);
  s.ReplaceSel("def", true);
  EXPECT_EQ(s.GetText(), "abc");
  s.ReplaceSel("de", true);
  EXPECT_EQ(s.GetText(), "abcde");
}

struct RecordingObserver : TextChangeObserver {
  std::vector<TextChange> changes;
  void OnTextChanged(const TextChange& change) override { changes.push_back(change); }
};

TEST(MemorySurface, ObserversHearEveryTextChange) {
  MemorySurface s("hello");
  RecordingObserver o;
  s.AddObserver(&o);
  s.SetSel(2, 4);
  s.SetSelectionStyle(STYLE_TAG);  // styling is no text change
  s.ReplaceSel("L", true);
  s.Undo();
  s.SetSel(5, 5);
  s.SetCurrentMessage({KeyMessage::KeyDown, VK_BACK});
  s.DefaultKey();
  // Each change is position, bytes removed, bytes inserted. Replacing "ll" with "L" is {2, 2, 1},
  // its undo is reported as the reverse {2, 1, 2}, and Backspace at 5 removes the byte at 4.
  EXPECT_EQ(o.changes, (std::vector<TextChange>{{2, 2, 1}, {2, 1, 2}, {4, 1, 0}}));
  // The observer is declared after the surface and so destroyed first; it is taken off the list
  // while it still exists.
  s.RemoveObserver(&o);
}

}  // namespace
}  // namespace lumbrel
