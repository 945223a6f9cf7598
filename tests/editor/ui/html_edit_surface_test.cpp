// SPDX-License-Identifier: GPL-3.0-or-later
// The surface operations on the Qt text control and on the in-memory surface
// side by side: after every step both must hold the same bytes, the same
// style on every byte, the same selection and the same insertion style.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "editor/memory_surface.h"
#include "editor/ui/html_edit.h"
#include "support/keystroke_cases.h"

namespace lumbrel::test {
namespace {

using Op = std::function<void(CEditSurface&)>;

// One row of the table. The steps run in order, each on the state the one before it left, so
// moving a step changes what the later ones check.
struct SurfaceCase {
  const char* name;
  std::vector<Op> ops;
};

// gtest finds this by argument-dependent lookup and prints a row by its name in failure messages;
// without it the row would come out as raw bytes.
void PrintTo(const SurfaceCase& c, std::ostream* os) { *os << c.name; }

// Each of these builders captures its arguments by value, because the returned step sits in the
// static table long after they are gone. The steps know only CEditSurface, so the same one runs on
// both surfaces.
Op Text(std::string t) {
  return [t](CEditSurface& s) { s.SetText(t); };
}
Op Sel(Position a, Position b) {
  return [=](CEditSurface& s) { s.SetSel(a, b); };
}
Op Put(std::string t, bool undoable = true) {
  return [=](CEditSurface& s) { s.ReplaceSel(t, undoable); };
}
Op Style(CharStyle st) {
  return [=](CEditSurface& s) { s.SetSelectionStyle(st); };
}
Op Apply(Position start, std::vector<StyleId> ids) {
  return [=](CEditSurface& s) { s.ApplyStyles(start, ids); };
}
Op Undo() {
  return [](CEditSurface& s) { s.Undo(); };
}
Op Cut() {
  return [](CEditSurface& s) { s.Cut(); };
}
Op Paste() {
  return [](CEditSurface& s) { s.Paste(); };
}
// In the row that uses it, {0, 3} and {9, 12} both mark an "<a>" as the text stands before the
// step, although the first replacement is a byte longer than what it replaces.
Op Ranges(std::vector<CEditSurface::Match> ranges, std::string with) {
  return [=](CEditSurface& s) { s.ReplaceRanges(ranges, with); };
}
Op Limit(Position n) {
  return [=](CEditSurface& s) { s.SetTextLimit(n); };
}

// Both have the same second member and differ in colour. They lie side by side on bytes 1-2 and
// 3-4 of "abcdef", so a mix-up of the two runs shows in the style list.
constexpr CharStyle kOlive{0x00008080, true};
constexpr CharStyle kGreyBold{0x00808080, true};

const std::vector<SurfaceCase>& Cases() {
  // Positions are byte offsets: in "日<b>" the character takes three bytes, so the tag is 3 to 6.
  // Sel(5, 2) is the range 2 to 5 given backwards, and Sel(0, -1) selects everything. In the row
  // with a limit of 6, "xyz" would make 7 bytes and is refused, "xy" fills the text to 6, and "z"
  // is then refused too.
  static const std::vector<SurfaceCase> cases = {
      {"ReversedRangeStylesTheBytesBetween", {Text("0123456789"), Sel(5, 2), Style(STYLE_TAG)}},
      {"SelectAllOfAnEmptyText", {Text(""), Sel(0, -1), Put("x")}},
      {"SelectAllThenStyle", {Text("ab\r\ncd"), Sel(0, -1), Style(STYLE_VALUE)}},
      {"EmptySelectionStyleIsTypedNext",
       {Text("abc"), Sel(1, 1), Style(STYLE_VALUE), Put("x"), Put("y")}},
      {"ReplaceOverRangeTakesItsFirstByteStyle",
       {Text("abcdefghij"), Sel(4, 9), Style(STYLE_COMMENT), Sel(4, 9), Put("xyz")}},
      {"CaretAtLineStartTakesTheLineBreakStyle",
       {Text("<a>\r\nb"), Sel(0, 3), Style(STYLE_TAG), Sel(5, 5), Put("z")}},
      {"CaretAtZeroTakesTheFirstByteStyle", {Text("<b"), Sel(0, 1), Style(STYLE_TAG), Sel(0, 0), Put("x")}},
      {"MultibyteCharactersCountTheirBytes",
       {Text("日<b>"), Sel(3, 6), Style(STYLE_TAG), Sel(3, 3), Put("本")}},
      {"StylesBeyondTheFourKeepTheirColourAndWeight",
       {Text("abcdef"), Sel(1, 3), Style(kOlive), Sel(3, 5), Style(kGreyBold), Sel(2, 2), Put("q")}},
      {"ApplyStylesLeavesSelectionAndInsertionStyle",
       {Text("<a x='v'>t"), Sel(2, 2), Style(STYLE_COMMENT),
        Apply(0, {StyleId::Tag, StyleId::Tag, StyleId::Tag, StyleId::Tag, StyleId::Tag,
                  StyleId::Value, StyleId::Value, StyleId::Value, StyleId::Tag, StyleId::Text})}},
      {"ApplyStylesStopsAtTheEnd", {Text("ab"), Apply(1, {StyleId::Tag, StyleId::Tag, StyleId::Tag})}},
      {"UndoBringsBackBytesAndStyles",
       {Text("<a>bc"), Sel(0, 3), Style(STYLE_TAG), Sel(1, 4), Put("Z"), Undo()}},
      {"UndoOfTypingRemovesIt", {Text("ab"), Sel(1, 1), Put("x"), Undo()}},
      {"UnrecordedReplaceIsKept", {Text("abc"), Sel(0, 1), Put("Q", false), Undo()}},
      {"CutThenPasteConvertsNothingInCrLfText",
       {Text("a\r\nb<c>"), Sel(0, 4), Style(STYLE_TAG), Sel(0, 4), Cut(), Sel(1, 1), Paste()}},
      {"CutThenPasteKeepsBytesThatAreNotUtf8",
       {Text("<\x82\xA0\xFF>\r\n\x81"), Sel(1, 4), Cut(), Sel(3, 3), Paste(), Sel(0, -1), Cut(), Paste()}},
      {"InsertionOverTheLimitIsRefusedWhole",
       {Text("abcd"), Limit(6), Sel(4, 4), Put("xyz"), Put("xy"), Put("z")}},
      {"ReplacementWithinTheLimitIsTaken", {Text("abcd"), Limit(4), Sel(0, 2), Put("xy")}},
      {"SetTextOverTheLimitChangesNothing", {Text("abc"), Limit(2), Text("wxyz")}},
      {"ReplaceRangesMovesTheBytesAfterThem",
       {Text("<a>\r\n<b>x<a>yz"), Ranges({{0, 3}, {9, 12}}, "<em>"), Ranges({{1, 3}, {5, 6}}, "")}},
  };
  return cases;
}

// Puts all the compared state in one string, so a single comparison covers it and a failure prints
// both surfaces whole.
std::string Describe(const CEditSurface& s) {
  std::ostringstream os;
  os << "text=\"" << s.GetText() << "\" sel=" << s.GetSel() << " insertion=" << s.GetInsertionStyle()
     << " styles=";
  for (Position p = 0; p < s.GetTextLength(); ++p) os << s.GetStyleAt(p) << ' ';
  return os.str();
}

// The text as its observers know it: the bytes before a step, moved as the
// changes told say, with the ones a change put in unknown. Every byte still
// known must be the surface's at its position.
class Shadow : public TextChangeObserver {
 public:
  void OnTextChanged(const TextChange& c) override {
    m_text.replace(c.from, c.removed, std::string(c.inserted, '?'));
    // The flags get the same removal and insertion as the text, so both stay the same length.
    m_known.erase(m_known.begin() + c.from, m_known.begin() + c.from + c.removed);
    m_known.insert(m_known.begin() + c.from, c.inserted, false);
  }
  // Returns an empty string on agreement, else the first difference found. Lengths are compared
  // first, because the loop indexes m_text and m_known by positions of the surface's text.
  std::string Differs(const CEditSurface& s) {
    const std::string text = s.GetText();
    std::string d;
    if (text.size() != m_text.size())
      d = "length " + std::to_string(m_text.size()) + " told, " + std::to_string(text.size()) + " held";
    else
      for (std::size_t i = 0; i < text.size() && d.empty(); ++i)
        if (m_known[i] && text[i] != m_text[i]) d = "byte " + std::to_string(i) + " not where told";
    // Takes over the real text with every byte known, whether or not it differed, so an error in
    // one step is not reported again for the next.
    m_text = text;
    m_known.assign(text.size(), true);
    return d;
  }

 private:
  std::string m_text;
  // One flag for each byte of m_text; false marks a byte whose value was not told.
  std::vector<bool> m_known;
};

class HtmlEditSurfaceTest : public testing::TestWithParam<SurfaceCase> {};

// A difference in state ends the case, as later steps would start from unequal texts. A wrong
// change report does not, because Differs starts afresh after each step.
TEST_P(HtmlEditSurfaceTest, MatchesTheMemorySurfaceAfterEveryStep) {
  MemorySurface memory;
  CHtmlEdit edit(nullptr, TestWordListDir());
  // Both need the same default format, since the default style shows in the styles and insertion
  // style compared.
  edit.SetDefaultFormat("ＭＳ ゴシック", 240, 0);
  memory.SetDefaultFormat("ＭＳ ゴシック", 240, 0);
  // A Shadow starts with no bytes, so it is attached before the first step puts text in.
  Shadow toldMemory, toldEdit;
  memory.AddObserver(&toldMemory);
  edit.AddObserver(&toldEdit);
  const auto& ops = GetParam().ops;
  for (std::size_t i = 0; i < ops.size(); ++i) {
    ops[i](memory);
    ops[i](edit);
    ASSERT_EQ(Describe(edit), Describe(memory)) << "after step " << i;
    EXPECT_EQ(toldMemory.Differs(memory), "") << "memory, after step " << i;
    EXPECT_EQ(toldEdit.Differs(edit), "") << "control, after step " << i;
  }
  memory.RemoveObserver(&toldMemory);
  edit.RemoveObserver(&toldEdit);
}

// A whole new text, set or taken in pieces over a styled one, is in the
// default style, whichever colour that is.
TEST(HtmlEditSurface, NewTextTakesTheDefaultStyle) {
  // Zero and a colour other than zero are both tried, so a style merely left at zero cannot pass
  // for the default one. Each round first styles an old text, whose style would show if it
  // survived.
  for (const COLORREF colour : {COLORREF{0}, RGB(1, 2, 3)}) {
    CHtmlEdit edit(nullptr, TestWordListDir());
    edit.SetDefaultFormat("ＭＳ ゴシック", 240, colour);
    for (const bool inPieces : {false, true}) {
      edit.SetText("<p class=\"x\">");
      edit.SetSel(0, 3);
      edit.SetSelectionStyle(STYLE_VALUE);
      const std::string text = "<b>日本語\tの&amp;</b>\r\n";
      if (inPieces) {
        // The callback returns true twice and false on the third call. It fills the piece that
        // time as well, and the length check below shows that this one must not be added.
        int left = 2;
        edit.TakeText(2 * text.size(), [&](std::string& piece) {
          piece = text;
          return left-- > 0;
        });
      } else {
        edit.SetText(text);
      }
      // Checked first and fatal, so the loop over the styles is known to cover the whole new text.
      ASSERT_EQ(edit.GetTextLength(), static_cast<Position>(inPieces ? 2 * text.size() : text.size()));
      for (Position p = 0; p < edit.GetTextLength(); ++p)
        EXPECT_EQ(edit.GetStyleAt(p), (CharStyle{colour, false})) << "colour " << colour << " at " << p;
    }
  }
}

// gtest accepts only letters, digits and underscores in these names and wants each one unique,
// which binds the names in the table.
INSTANTIATE_TEST_SUITE_P(Operations, HtmlEditSurfaceTest, testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lumbrel::test
