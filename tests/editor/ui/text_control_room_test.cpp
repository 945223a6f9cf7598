// SPDX-License-Identifier: GPL-3.0-or-later
// The text control's buffers leave the room they reserve unwritten, so a
// large text costs memory only as it comes in. What it holds must still be
// exactly what went in, wherever the gap has been and however often the room
// grew: text, styles, line starts and the terminated character pointer.
// Styles given back (SCI_HOLDSTYLES 0) read as 0 and take no styling until
// held again, all 0, while the text goes on being edited. New text has style
// 0 also where the room it takes held styles before, and line ends of every
// kind start lines wherever the pieces that bring them are cut, with the
// characters before each line indexed right.
#include <gtest/gtest.h>

#include <Qsci/qsciscintillabase.h>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace lumbrel::test {
namespace {

struct Step {
  enum Kind { Allocate, Append, Insert, Delete, Style, GiveStylesBack, HoldStyles, IndexCharacters };
  // The table names only what each kind reads.
  Step(Kind kind, long at = 0, std::string text = {}, long length = 0, int style = 0)
      : kind(kind), at(at), text(std::move(text)), length(length), style(style) {}
  Kind kind;
  long at;  // the room to reserve, or where the text goes or goes away
  std::string text;
  long length;  // deleted or styled bytes
  int style;
};

struct RoomCase {
  const char* name;
  std::vector<Step> steps;
};

std::string Lines(int count, char c) {
  std::string s;
  for (int i = 0; i < count; ++i) s += std::string(static_cast<std::size_t>(i % 7 + 1), static_cast<char>(c + i % 5)) + "\r\n";
  return s;
}

const std::string kBig = Lines(20000, 'a');  // ~100 KB, beyond any room reserved
const std::string kSmall = Lines(20, 'k');

// Lines ended by CR LF, LF and a lone CR in turns, some with Japanese.
std::string MixedLines(int count) {
  static const char* const kEnds[] = {"\r\n", "\n", "\r"};
  std::string s;
  for (int i = 0; i < count; ++i)
    s += std::string(static_cast<std::size_t>(i % 7 + 1), static_cast<char>('a' + i % 5)) + (i % 4 == 0 ? "日本" : "") +
         kEnds[i % 3];
  return s;
}
// A CR at the end of one piece, the LF at the start of the next.
const std::string kEndsInCr = MixedLines(700) + "tail\r";
const std::string kStartsWithLf = "\n" + MixedLines(40);
const long kCrLfSplit = static_cast<long>(kEndsInCr.size());

const RoomCase kCases[] = {
    {"PiecesIntoReservedRoom",
     {{Step::Allocate, 300000}, {Step::Append, 0, kBig}, {Step::Append, 0, kSmall}, {Step::Append, 0, kBig}}},
    {"PiecesBeyondTheRoomReserved",
     {{Step::Allocate, 1000}, {Step::Append, 0, kSmall}, {Step::Append, 0, kBig}, {Step::Append, 0, kBig}}},
    {"RoomGrownWithTheGapInTheMiddle",
     {{Step::Append, 0, kBig},
      {Step::Insert, 5000, kSmall},
      {Step::Allocate, 500000},
      {Step::Insert, 70000, kBig},
      {Step::Style, 100, "", 90000, 3}}},
    {"ShrunkThenGrownAgain",
     {{Step::Allocate, 400000},
      {Step::Append, 0, kBig},
      {Step::Style, 0, "", 60000, 5},
      {Step::Delete, 1000, "", 80000},
      {Step::Append, 0, kSmall},
      {Step::Insert, 10, kBig},
      {Step::Delete, 0, "", 40000},
      {Step::Allocate, 800000},
      {Step::Insert, 500, kSmall}}},
    {"EmptiedThenFilled",
     {{Step::Append, 0, kBig}, {Step::Delete, 0, "", static_cast<long>(kBig.size())}, {Step::Allocate, 200000},
      {Step::Append, 0, kSmall}}},
    {"StylesGivenBackWhileEditedThenHeldAgain",
     {{Step::Append, 0, kBig},
      {Step::Style, 100, "", 90000, 3},
      {Step::GiveStylesBack},
      {Step::Insert, 5000, kSmall},
      {Step::Style, 0, "", 1000, 4},
      {Step::Delete, 1000, "", 30000},
      {Step::Append, 0, kSmall},
      {Step::HoldStyles},
      {Step::Style, 20, "", 500, 2},
      {Step::Insert, 10, kSmall},
      {Step::Delete, 0, "", 300}}},
    {"StylesGivenBackThenTheTextReplaced",
     {{Step::Append, 0, kBig},
      {Step::Style, 0, "", 50000, 1},
      {Step::GiveStylesBack},
      {Step::Delete, 0, "", static_cast<long>(kBig.size())},
      {Step::HoldStyles},
      {Step::Allocate, 300000},
      {Step::Append, 0, kBig},
      {Step::Style, 7, "", 70000, 6}}},
    {"CharactersIndexedAcrossPieces",
     {{Step::IndexCharacters},
      {Step::Append, 0, MixedLines(700)},
      {Step::Append, 0, MixedLines(300)},
      {Step::Append, 0, kBig},
      {Step::Append, 0, MixedLines(301)}}},
    {"LineEndsOfEveryKindAcrossPieces",
     {{Step::IndexCharacters},
      {Step::Allocate, 400000},
      {Step::Append, 0, kEndsInCr},
      {Step::Append, 0, kStartsWithLf},
      {Step::Append, 0, kBig},
      {Step::Insert, kCrLfSplit, "z"},
      {Step::Insert, kCrLfSplit + 1, "\r\n\n\r"},
      {Step::Insert, 0, "\n\r\n" + MixedLines(300) + "\r"},
      {Step::Delete, kCrLfSplit, "", 700},
      {Step::Append, 0, "\n"}}},
    {"StylesOfTextWhereStylesWere",
     {{Step::Allocate, 300000},
      {Step::Append, 0, kBig},
      {Step::Style, 0, "", static_cast<long>(kBig.size()), 5},
      {Step::Delete, static_cast<long>(kBig.size()) - 50000, "", 50000},
      {Step::Append, 0, kBig},
      {Step::Insert, 100, kSmall},
      {Step::Style, 0, "", 120000, 6},
      {Step::Delete, 90000, "", 60000},
      {Step::Append, 0, kBig}}},
    {"StylesLeftGivenBack",
     {{Step::Append, 0, kSmall}, {Step::Style, 3, "", 40, 5}, {Step::GiveStylesBack}, {Step::Insert, 2, kSmall},
      {Step::GiveStylesBack}}},
};

void PrintTo(const RoomCase& c, std::ostream* os) { *os << c.name; }

class TextControlRoom : public testing::TestWithParam<RoomCase> {};

TEST_P(TextControlRoom, HoldsExactlyWhatWentIn) {
  QsciScintillaBase control;
  control.SendScintilla(QsciScintillaBase::SCI_SETLEXER, 0);  // SCLEX_CONTAINER
  control.SendScintilla(QsciScintillaBase::SCI_SETCODEPAGE, QsciScintillaBase::SC_CP_UTF8);
  std::string text, styles;
  bool held = true, indexed = false;
  for (const Step& s : GetParam().steps) {
    switch (s.kind) {
      case Step::Allocate:
        control.SendScintilla(QsciScintillaBase::SCI_ALLOCATE, static_cast<unsigned long>(s.at));
        break;
      case Step::Append:
        control.SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<unsigned long>(s.text.size()), s.text.data());
        text += s.text;
        styles += std::string(s.text.size(), '\0');
        break;
      case Step::Insert:
        control.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, static_cast<unsigned long>(s.at), s.text.c_str());
        text.insert(static_cast<std::size_t>(s.at), s.text);
        styles.insert(static_cast<std::size_t>(s.at), std::string(s.text.size(), '\0'));
        break;
      case Step::Delete:
        control.SendScintilla(QsciScintillaBase::SCI_DELETERANGE, static_cast<unsigned long>(s.at), s.length);
        text.erase(static_cast<std::size_t>(s.at), static_cast<std::size_t>(s.length));
        styles.erase(static_cast<std::size_t>(s.at), static_cast<std::size_t>(s.length));
        break;
      case Step::Style:
        control.SendScintilla(QsciScintillaBase::SCI_STARTSTYLING, static_cast<unsigned long>(s.at));
        control.SendScintilla(QsciScintillaBase::SCI_SETSTYLING, static_cast<unsigned long>(s.length), s.style);
        if (held)
          styles.replace(static_cast<std::size_t>(s.at), static_cast<std::size_t>(s.length),
                         std::string(static_cast<std::size_t>(s.length), static_cast<char>(s.style)));
        break;
      case Step::IndexCharacters:
        control.SendScintilla(QsciScintillaBase::SCI_ALLOCATELINECHARACTERINDEX,
                              QsciScintillaBase::SC_LINECHARACTERINDEX_UTF32);
        indexed = true;
        break;
      case Step::GiveStylesBack:
      case Step::HoldStyles:
        held = s.kind == Step::HoldStyles;
        control.SendScintilla(QsciScintillaBase::SCI_HOLDSTYLES, static_cast<unsigned long>(held));
        styles.assign(text.size(), '\0');
        break;
    }
  }
  ASSERT_EQ(control.SendScintilla(QsciScintillaBase::SCI_GETLENGTH), static_cast<long>(text.size()));
  std::string got(text.size() + 1, 'x');
  control.SendScintilla(QsciScintillaBase::SCI_GETTEXT, static_cast<unsigned long>(got.size()), got.data());
  got.pop_back();
  EXPECT_TRUE(got == text);
  std::string gotStyles;
  for (std::size_t p = 0; p < text.size(); ++p)
    gotStyles += static_cast<char>(control.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(p)));
  EXPECT_TRUE(gotStyles == styles);
  // The same read as a range, and clipped to the text.
  std::string range(text.size() + 1, 'x');
  EXPECT_EQ(control.SendScintilla(QsciScintillaBase::SCI_GETSTYLERANGE, 0L, -1L, range.data()),
            static_cast<long>(text.size()));
  range.pop_back();
  EXPECT_TRUE(range == styles);
  if (text.size() > 10) {
    std::string tail(11, 'x');
    const auto from = static_cast<long>(text.size() - 10);
    EXPECT_EQ(control.SendScintilla(QsciScintillaBase::SCI_GETSTYLERANGE, from, from + 50, tail.data()), 10);
    EXPECT_EQ(tail, styles.substr(text.size() - 10) + '\0');
  }
  EXPECT_EQ((control.SendScintilla(QsciScintillaBase::SCI_GETDOCUMENTOPTIONS) & QsciScintillaBase::SC_DOCUMENTOPTION_STYLES_NONE) != 0,
            !held);
  // Every line start where the text puts it: after an LF, or a CR with no LF
  // after it; and where indexed, the characters before it, counted as the
  // control counts them from its text (a deletion may cut a character, whose
  // bytes left then count one each).
  long line = 0, characters = 0;
  std::size_t counted = 0;
  for (std::size_t p = 0; p <= text.size(); ++p) {
    const bool starts = p == 0 || text[p - 1] == '\n' || (text[p - 1] == '\r' && (p == text.size() || text[p] != '\n'));
    if (starts) {
      ASSERT_EQ(control.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)),
                static_cast<long>(p))
          << "line " << line;
      if (indexed) {
        characters += control.SendScintilla(QsciScintillaBase::SCI_COUNTCHARACTERS, static_cast<unsigned long>(counted),
                                            static_cast<long>(p));
        counted = p;
        ASSERT_EQ(control.SendScintilla(QsciScintillaBase::SCI_INDEXPOSITIONFROMLINE, static_cast<unsigned long>(line),
                                        QsciScintillaBase::SC_LINECHARACTERINDEX_UTF32),
                  characters)
            << "line " << line;
      }
      ++line;
    }
  }
  EXPECT_EQ(control.SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT), line);
  // The whole text in one piece, terminated for callers that read it as a C string.
  const auto* whole = reinterpret_cast<const char*>(control.SendScintilla(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
  EXPECT_EQ(std::strlen(whole), text.size());
}

INSTANTIATE_TEST_SUITE_P(Steps, TextControlRoom, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<RoomCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lumbrel::test
