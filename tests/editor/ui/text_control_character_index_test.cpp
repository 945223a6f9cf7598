// SPDX-License-Identifier: GPL-3.0-or-later
// The text control's index of characters (UTF-32, which the accessibility
// adapter turns bytes into offsets with, and UTF-16) before each line must
// stay what
// the text says after every change, undo and redo, also where a CR and an
// LF become one line end or stop being one: a CR and then an LF put in
// apart, text put between them, text between them taken out. Seeded runs
// of edits over such pieces look for what the table does not name.
#include <gtest/gtest.h>

#include <Qsci/qsciscintillabase.h>
#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace lumbrel::test {
namespace {

using Sci = QsciScintillaBase;

struct Edit {
  long at;
  std::string text;  // put in at `at`; empty: take out `length` bytes there
  long length = 0;
};

struct IndexCase {
  const char* name;
  std::vector<Edit> edits;
};

const IndexCase kCases[] = {
    {"CrThenLfAtTheEnd", {{0, "ab\r"}, {3, "\ncd"}}},
    {"CrThenLfInTheMiddle", {{0, "ab\rcd\r"}, {3, "\n"}, {7, "\n日"}}},
    {"CrThenLfWithMultibyteOnBothLines", {{0, "日本\r"}, {7, "\n𠀋語"}, {0, "𠀋"}}},
    {"LfAfterCrLfThenCr", {{0, "ab\r\ncd\r"}, {4, "\n"}, {8, "\n"}}},
    {"TextBetweenCrAndLf", {{0, "ab\r\ncd"}, {3, "X"}}},
    {"MultibyteBetweenCrAndLf", {{0, "日本\r\n語"}, {7, "𠀋"}, {11, "本"}}},
    {"LineEndsBetweenCrAndLf", {{0, "ab\r\ncd"}, {3, "\n"}, {3, "\r"}, {4, "x\r\ny"}}},
    {"DeletionJoiningCrAndLf", {{0, "ab\rX\ncd"}, {3, "", 1}}},
    {"DeletionOfMultibyteJoiningCrAndLf", {{0, "日本\r語𠀋\n𠀋"}, {7, "", 7}}},
    {"DeletionOfLinesJoiningCrAndLf", {{0, "ab\rX\nY\r\nZ\rcd\nef"}, {3, "", 9}}},
    {"DeletionFromInsideAPairOverLines", {{0, "ab\r\ncd\nef"}, {3, "", 4}}},
    {"DeletionOfTheLfOfAPair", {{0, "日\r\n本\r\n"}, {4, "", 1}, {8, "", 1}}},
    {"DeletionOfTextBeforeAnLf", {{0, "ab\n\r\ncd\r\n"}, {3, "", 1}, {0, "", 3}}},
};

void PrintTo(const IndexCase& c, std::ostream* os) { *os << c.name; }

std::string TextOf(Sci& control) {
  std::string text(static_cast<std::size_t>(control.SendScintilla(Sci::SCI_GETLENGTH)) + 1, '\0');
  control.SendScintilla(Sci::SCI_GETTEXT, static_cast<unsigned long>(text.size()), text.data());
  text.pop_back();
  return text;
}

constexpr int kBothIndexes = Sci::SC_LINECHARACTERINDEX_UTF32 | Sci::SC_LINECHARACTERINDEX_UTF16;

// Every line's first character (in UTF-16, a character of four bytes is
// two) as counted from the text, and for every character the line that
// holds it, against what each index answers.
void ExpectIndexOfText(Sci& control, const std::string& when) {
  const std::string text = TextOf(control);
  for (const int index : {Sci::SC_LINECHARACTERINDEX_UTF32, Sci::SC_LINECHARACTERINDEX_UTF16}) {
    const std::string name = index == Sci::SC_LINECHARACTERINDEX_UTF32 ? "UTF-32" : "UTF-16";
    std::vector<long> lineStarts, lineOfCharacter;
    for (std::size_t p = 0; p <= text.size(); ++p) {
      if (p == 0 || text[p - 1] == '\n' || (text[p - 1] == '\r' && (p == text.size() || text[p] != '\n')))
        lineStarts.push_back(static_cast<long>(lineOfCharacter.size()));
      if (p == text.size()) break;
      const auto byte = static_cast<unsigned char>(text[p]);
      if ((byte & 0xC0) != 0x80)
        lineOfCharacter.insert(lineOfCharacter.end(), index == Sci::SC_LINECHARACTERINDEX_UTF16 && byte >= 0xF0 ? 2 : 1,
                               static_cast<long>(lineStarts.size()) - 1);
    }
    ASSERT_EQ(control.SendScintilla(Sci::SCI_GETLINECOUNT), static_cast<long>(lineStarts.size())) << when;
    std::vector<long> indexStarts, indexLines;
    for (std::size_t line = 0; line < lineStarts.size(); ++line)
      indexStarts.push_back(
          control.SendScintilla(Sci::SCI_INDEXPOSITIONFROMLINE, static_cast<unsigned long>(line), index));
    for (std::size_t c = 0; c < lineOfCharacter.size(); ++c)
      indexLines.push_back(control.SendScintilla(Sci::SCI_LINEFROMINDEXPOSITION, static_cast<unsigned long>(c), index));
    EXPECT_EQ(indexStarts, lineStarts) << when << ": " << name << " first character of each line";
    EXPECT_EQ(indexLines, lineOfCharacter) << when << ": " << name << " line of each character";
  }
}

class TextControlCharacterIndex : public testing::TestWithParam<IndexCase> {};

TEST_P(TextControlCharacterIndex, StaysWhatTheTextSaysThroughChangesUndoAndRedo) {
  Sci control;
  control.SendScintilla(Sci::SCI_SETCODEPAGE, Sci::SC_CP_UTF8);
  control.SendScintilla(Sci::SCI_ALLOCATELINECHARACTERINDEX, kBothIndexes);
  std::vector<std::string> texts{""};
  for (const Edit& e : GetParam().edits) {
    std::string text = texts.back();
    // One undo step each, so that undo and redo go back through every text.
    control.SendScintilla(Sci::SCI_BEGINUNDOACTION);
    if (e.text.empty()) {
      control.SendScintilla(Sci::SCI_DELETERANGE, static_cast<unsigned long>(e.at), e.length);
      text.erase(static_cast<std::size_t>(e.at), static_cast<std::size_t>(e.length));
    } else {
      control.SendScintilla(Sci::SCI_INSERTTEXT, static_cast<unsigned long>(e.at), e.text.c_str());
      text.insert(static_cast<std::size_t>(e.at), e.text);
    }
    control.SendScintilla(Sci::SCI_ENDUNDOACTION);
    texts.push_back(text);
    ASSERT_EQ(TextOf(control), text);
    ExpectIndexOfText(control, "change " + std::to_string(texts.size() - 1));
  }
  for (std::size_t i = texts.size() - 1; i > 0; --i) {
    control.SendScintilla(Sci::SCI_UNDO);
    ASSERT_EQ(TextOf(control), texts[i - 1]);
    ExpectIndexOfText(control, "undo of change " + std::to_string(i));
  }
  for (std::size_t i = 1; i < texts.size(); ++i) {
    control.SendScintilla(Sci::SCI_REDO);
    ASSERT_EQ(TextOf(control), texts[i]);
    ExpectIndexOfText(control, "redo of change " + std::to_string(i));
  }
}

INSTANTIATE_TEST_SUITE_P(Edits, TextControlCharacterIndex, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<IndexCase>& info) { return std::string(info.param.name); });

TEST(TextControlCharacterIndex, StaysWhatTheTextSaysThroughSeededEdits) {
  static const char* const kPieces[] = {"a", "日", "𠀋", "\r", "\n", "\r\n", "b\r", "\nc"};
  for (unsigned seed = 0; seed < 1000; ++seed) {
    std::mt19937 rng(seed);
    Sci control;
    control.SendScintilla(Sci::SCI_SETCODEPAGE, Sci::SC_CP_UTF8);
    control.SendScintilla(Sci::SCI_ALLOCATELINECHARACTERINDEX, kBothIndexes);
    std::string trace = "seed " + std::to_string(seed) + ":";
    for (int step = 0; step < 30; ++step) {
      const std::string text = TextOf(control);
      std::vector<long> boundaries;
      for (std::size_t p = 0; p <= text.size(); ++p)
        if (p == text.size() || (static_cast<unsigned char>(text[p]) & 0xC0) != 0x80)
          boundaries.push_back(static_cast<long>(p));
      const unsigned kind = rng() % 10;
      if (kind < 5 || text.empty()) {
        std::string piece;
        for (unsigned n = 1 + rng() % 3; n > 0; --n) piece += kPieces[rng() % std::size(kPieces)];
        const long at = boundaries[rng() % boundaries.size()];
        control.SendScintilla(Sci::SCI_INSERTTEXT, static_cast<unsigned long>(at), piece.c_str());
        trace += " insert at " + std::to_string(at);
      } else if (kind < 8) {
        const std::size_t from = rng() % boundaries.size();
        const std::size_t to = std::min(boundaries.size() - 1, from + rng() % 5);
        control.SendScintilla(Sci::SCI_DELETERANGE, static_cast<unsigned long>(boundaries[from]),
                              boundaries[to] - boundaries[from]);
        trace += " delete " + std::to_string(boundaries[from]) + "-" + std::to_string(boundaries[to]);
      } else {
        control.SendScintilla(kind == 8 ? Sci::SCI_UNDO : Sci::SCI_REDO);
        trace += kind == 8 ? " undo" : " redo";
      }
      ExpectIndexOfText(control, trace);
      if (HasFailure()) return;
    }
  }
}

}  // namespace
}  // namespace lumbrel::test
