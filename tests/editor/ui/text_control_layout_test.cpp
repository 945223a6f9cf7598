// SPDX-License-Identifier: GPL-3.0-or-later
// Where the text control puts each character of a line: exactly where Qt's
// own text layout puts it when each run of one style is laid out on its
// own, as the control measures them. The control works plain ASCII out by
// arithmetic in a font whose ASCII advances are all alike, and adds up the
// advances of characters that the font places alike whatever is around them
// (Japanese text, for one); everything else it asks Qt for.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPixmap>
#include <QTextLayout>
#include <Qsci/qsciscintillabase.h>
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "support/corpus_files.h"

namespace Scintilla {
void SwapLineLayoutWindow(int& threshold, int& span, bool& spoil) noexcept;
unsigned long long LineLayoutCharactersLaidOut() noexcept;
unsigned long long LineLayoutCharactersCompared() noexcept;
}

namespace lumbrel::test {
namespace {

// The control holds a line from this length on only in spans, of which it
// lays out those read; tests lower it so that short lines take that path,
// and have what it lets go overwritten, so that reading it shows.
class LayoutWindow {
 public:
  LayoutWindow(int threshold, int span, bool spoil = true) : threshold_(threshold), span_(span), spoil_(spoil) {
    Scintilla::SwapLineLayoutWindow(threshold_, span_, spoil_);
  }
  ~LayoutWindow() { Scintilla::SwapLineLayoutWindow(threshold_, span_, spoil_); }
  LayoutWindow(const LayoutWindow&) = delete;
  LayoutWindow& operator=(const LayoutWindow&) = delete;

 private:
  int threshold_;
  int span_;
  bool spoil_;
};
// Lines laid out whole, whatever their length.
LayoutWindow WholeLines() { return LayoutWindow(1 << 30, 1 << 30, false); }

struct StyleSpec {
  const char* face;
  bool bold;
};
// The editor's face (monospaced, through the program's substitution), its
// bold, and a proportional one.
const StyleSpec kStyles[] = {{"ＭＳ ゴシック", false}, {"ＭＳ ゴシック", true}, {"IPAPGothic", false}};
constexpr int kPointSize = 12;

struct StyledRun {
  int style;
  std::string text;
};
struct LayoutCase {
  const char* name;
  std::vector<StyledRun> runs;
};

std::string PrintableAscii() {
  std::string s;
  for (char c = 0x20; c <= 0x7e; ++c) s += c;
  return s;
}

std::string Repeated(const std::string& piece, std::size_t bytes) {
  std::string s;
  while (s.size() < bytes) s += piece;
  s.resize(bytes);
  return s;
}

QFont FontOf(int style) {
  QFont f;
  f.setStyleStrategy(QFont::PreferDefault);
  f.setFamily(QString::fromUtf8(kStyles[style].face));
  f.setPointSizeF(kPointSize);
  f.setWeight(kStyles[style].bold ? QFont::Bold : QFont::Normal);
  return f;
}

long Send(QsciScintillaBase& edit, unsigned int message, unsigned long w = 0, long l = 0) {
  return edit.SendScintilla(message, w, l);
}

// A control with the three styles, showing the runs.
void Show(QsciScintillaBase& edit, const std::vector<StyledRun>& runs) {
  edit.resize(800, 200);
  Send(edit, QsciScintillaBase::SCI_SETCODEPAGE, QsciScintillaBase::SC_CP_UTF8);
  Send(edit, QsciScintillaBase::SCI_SETLEXER, QsciScintillaBase::SCLEX_CONTAINER);
  // Tabs are as wide as eight spaces of the default style: the editor's face.
  edit.SendScintilla(QsciScintillaBase::SCI_STYLESETFONT, QsciScintillaBase::STYLE_DEFAULT, kStyles[0].face);
  Send(edit, QsciScintillaBase::SCI_STYLESETSIZE, QsciScintillaBase::STYLE_DEFAULT, kPointSize);
  // Control characters are drawn as mnemonics in this style.
  edit.SendScintilla(QsciScintillaBase::SCI_STYLESETFONT, QsciScintillaBase::STYLE_CONTROLCHAR, kStyles[0].face);
  Send(edit, QsciScintillaBase::SCI_STYLESETSIZE, QsciScintillaBase::STYLE_CONTROLCHAR, kPointSize);
  for (int s = 0; s < 3; ++s) {
    const QByteArray face = kStyles[s].face;
    edit.SendScintilla(QsciScintillaBase::SCI_STYLESETFONT, s, face.constData());
    Send(edit, QsciScintillaBase::SCI_STYLESETSIZE, s, kPointSize);
    Send(edit, QsciScintillaBase::SCI_STYLESETBOLD, s, kStyles[s].bold);
  }
  std::string text;
  for (const StyledRun& r : runs) text += r.text;
  edit.SendScintilla(QsciScintillaBase::SCI_SETTEXT, text.c_str());
  long at = 0;
  for (const StyledRun& r : runs) {
    Send(edit, QsciScintillaBase::SCI_STARTSTYLING, at);
    Send(edit, QsciScintillaBase::SCI_SETSTYLING, r.text.size(), r.style);
    at += static_cast<long>(r.text.size());
  }
}

TEST(TextControlLayout, CharactersSitWhereQtLaysThemOut) {
  const std::string ascii = PrintableAscii();
  const std::string nbsp = "\xC2\xA0";
  // A real page as minified: its line ends removed, cut at a character.
  std::string page = MakeBigHtml(40000);
  page.erase(std::remove_if(page.begin(), page.end(), [](char c) { return c == '\n' || c == '\r'; }), page.end());
  auto cut = [&](std::size_t at) {
    while ((static_cast<unsigned char>(page[at]) & 0xC0) == 0x80) ++at;
    return at;
  };
  const std::size_t third = cut(12000), end = cut(16000);
  const LayoutCase cases[] = {
      {"every printable ASCII character", {{0, ascii}}},
      {"the same in bold", {{1, ascii}}},
      {"a proportional face", {{2, "Illegible WWW mmm iii " + ascii}}},
      {"Japanese between ASCII", {{0, "abc日本語のテキストdef ghi"}}},
      {"Japanese, half-width kana and fullwidth forms", {{0, "全角ＡＢＣ１２３　ｶﾀｶﾅ・「引用」。"}, {1, "太字の日本語"}}},
      {"non-breaking spaces", {{0, "a" + nbsp + "b" + nbsp + nbsp + "c&nbsp;" + nbsp + "日本"}, {2, nbsp + "Wide" + nbsp}}},
      {"Japanese and ASCII in one run, plain and bold",
       {{0, "日本語とASCII混在 ＡＢＣ abc 123、「引用」ﾊﾝｶｸ"}, {1, "太字とbold混在 ＡＢＣ abc 123、「引用」ﾊﾝｶｸ"}}},
      {"Japanese in a proportional face", {{2, "プロポーショナルの日本語、かなカナ abc ＡＢＣ「」（）ﾊﾝｶｸ"}}},
      {"characters from a fallback font", {{0, "ș☺ab☺日本șȘ"}, {1, "ș☺ab☺日本"}, {2, "ș☺AV☺日本"}}},
      // Each in a run of its own, as the first character the control cannot
      // place by its advance sends the rest of its run to Qt.
      {"combining marks and voiced kana",
       {{0, "か\u3099"}, {1, "は\u309A"}, {0, "カ゛"}, {1, "ハ゜"}, {0, "e\u0301x"}, {1, "あ\u20DD"}, {0, "\u0301"}}},
      {"astral characters, selectors and joiners",
       {{0, "𠮷野家"}, {1, "葛\U000E0100城"}, {0, "①\uFE0F"}, {1, "a\u200Db"}, {0, "a\u200Cc"}, {1, "x\u00ADd"}}},
      {"tabs", {{0, "\tabc\t\tdef ghi\tx"}, {1, "<b>\t"}, {2, "mmm\tiii\t"}, {0, "日本語\t" + nbsp + "\tz"}}},
      {"the runs of a styled tag",
       {{1, "<td"}, {0, " bgcolor="}, {2, "'#FFFFFF'"}, {0, ">セル<"}, {1, "/td>"}, {0, " "}}},
      {"single spaces between runs", {{1, "<b>"}, {0, " "}, {1, "x"}, {0, " "}, {2, " "}, {0, "y"}}},
      {"a page of the corpus, its line ends removed",
       {{0, page.substr(0, third)}, {2, page.substr(third, end - third)}}},
      {"a long line of runs",
       {{0, Repeated("<p class=\"x\">some text ", 3000)}, {1, "日本"}, {0, Repeated("abc\t日本" + nbsp + " ", 13 * 54)},
        {2, "end"}}},
  };
  // A tab goes to the next stop of eight spaces of the default style (the
  // editor's face) at least 2 px on; the text between tabs is laid out by Qt.
  const double tabWidth = 8 * QFontMetricsF(FontOf(0)).horizontalAdvance(QLatin1Char(' '));
  for (const LayoutCase& c : cases) {
    QsciScintillaBase edit;
    Show(edit, c.runs);

    const double x0 = Send(edit, QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, 0);
    double runX = 0;
    long runStart = 0;
    int mismatches = 0;
    for (const StyledRun& r : c.runs) {
      // Each piece between tabs, on its own.
      for (std::size_t pieceStart = 0; pieceStart <= r.text.size();) {
        std::size_t pieceEnd = r.text.find('\t', pieceStart);
        if (pieceEnd == std::string::npos) pieceEnd = r.text.size();
        const std::string piece = r.text.substr(pieceStart, pieceEnd - pieceStart);
        const QString qs = QString::fromStdString(piece);
        QTextLayout layout(qs, FontOf(r.style), edit.viewport());
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        // Each character start, in bytes and in UTF-16 units.
        long byte = 0;
        int unit = 0;
        while (byte <= static_cast<long>(piece.size())) {
          const long expected = static_cast<long>(x0 + runX + line.cursorToX(unit));
          const long at = runStart + static_cast<long>(pieceStart) + byte;
          const long got = Send(edit, QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, at);
          if (got != expected && ++mismatches <= 3)
            ADD_FAILURE() << c.name << ": byte " << at << " at x " << got << ", Qt puts it at " << expected;
          if (byte == static_cast<long>(piece.size())) break;
          const unsigned char lead = piece[byte];
          const int bytes = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
          byte += bytes;
          unit += bytes == 4 ? 2 : 1;
        }
        runX += line.cursorToX(qs.size());
        if (pieceEnd == r.text.size()) break;
        runX = (std::floor((runX + 2) / tabWidth) + 1) * tabWidth;
        pieceStart = pieceEnd + 1;
      }
      runStart += static_cast<long>(r.text.size());
    }
  }
}

// A long line laid out once and then edited is laid out again only where it
// changed: every caret x on it must be what a control given the edited line
// afresh puts there, after the edit and again once the edit is styled.
struct Edit {
  const char* name;
  long line;  // the caret stays on the first
  double at;  // where, as a share of the line
  long remove;
  std::string insert;
  int style;  // of the edited stretch afterwards
  long restyle;  // bytes of it from the edit on
};

std::vector<StyledRun> LongLineRuns() {
  std::vector<StyledRun> runs;
  for (int i = 0; i < 60; ++i) {
    runs.push_back({1, "<p class=\"x\">"});
    runs.push_back({0, i % 7 == 3 ? "Hello\tworld text" : "Hello world text"});
    runs.push_back({2, i % 5 == 1 ? "日本語 wide" : "Wide mmm iii"});
    runs.push_back({0, i % 9 == 4 ? std::string("ctl\x01x") : std::string("plain")});
    runs.push_back({1, "</p>"});
  }
  runs.push_back({0, "\r\n"});
  for (int i = 0; i < 40; ++i) {
    runs.push_back({0, "second line\t"});
    runs.push_back({2, i % 3 ? "proportional" : "日本"});
    runs.push_back({1, "<br>"});
  }
  runs.push_back({0, "\n"});
  runs.push_back({1, "<hr>"});
  runs.push_back({0, "third line"});
  return runs;
}

// The caret x of every character start on a line, from its start.
std::vector<long> CaretXs(QsciScintillaBase& edit, long line) {
  const long start = Send(edit, QsciScintillaBase::SCI_POSITIONFROMLINE, line);
  const long end = Send(edit, QsciScintillaBase::SCI_GETLINEENDPOSITION, line);
  const long x0 = Send(edit, QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, start);
  std::vector<long> xs;
  for (long p = start; p <= end; p = Send(edit, QsciScintillaBase::SCI_POSITIONAFTER, p)) {
    xs.push_back(Send(edit, QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, p) - x0);
    if (p == end) break;
  }
  return xs;
}

// Fresh control with the text and styles the edited one has now.
void ExpectLikeFresh(QsciScintillaBase& edited, const char* name, const char* when) {
  const long length = Send(edited, QsciScintillaBase::SCI_GETLENGTH);
  std::vector<StyledRun> runs;
  for (long p = 0; p < length; ++p) {
    const int style = static_cast<int>(Send(edited, QsciScintillaBase::SCI_GETSTYLEAT, p));
    const char c = static_cast<char>(Send(edited, QsciScintillaBase::SCI_GETCHARAT, p));
    if (runs.empty() || runs.back().style != style) runs.push_back({style, ""});
    runs.back().text += c;
  }
  QsciScintillaBase fresh;
  Show(fresh, runs);
  // Three lines, and the control keeps two laid out.
  for (long line : {0, 1, 2}) {
    const std::vector<long> got = CaretXs(edited, line);
    const std::vector<long> expected = [&] {
      const LayoutWindow whole = WholeLines();
      return CaretXs(fresh, line);
    }();
    ASSERT_EQ(got.size(), expected.size()) << name << ", " << when << ", line " << line;
    int mismatches = 0;
    for (std::size_t i = 0; i < got.size(); ++i)
      if (got[i] != expected[i] && ++mismatches <= 3)
        ADD_FAILURE() << name << ", " << when << ": line " << line << ", character " << i << " at x " << got[i]
                      << ", laid out afresh at " << expected[i];
  }
}

TEST(TextControlLayout, EditedLongLineMatchesAFreshLayout) {
  const Edit edits[] = {
      {"a letter typed in the middle", 0, 0.5, 0, "x", 0, 1},
      {"a letter typed in a bold tag", 0, 0.3, 0, "q", 1, 1},
      {"a letter deleted in the middle", 0, 0.5, 1, "", 0, 0},
      {"a letter typed at the end", 0, 1.0, 0, "z", 0, 1},
      {"the last letter deleted", 0, 1.0, -1, "", 0, 0},
      {"a letter typed at the start", 0, 0.0, 0, "a", 1, 1},
      {"a stretch across tabs deleted", 0, 0.2, 200, "", 0, 0},
      {"letters typed before a tab", 0, 0.0, 0, "abcdefghij", 0, 10},
      {"a tab typed", 0, 0.6, 0, "\t", 0, 1},
      {"Japanese typed in the middle", 0, 0.5, 0, "漢字", 2, 6},
      {"Japanese replaced by ASCII", 0, 0.5, 40, "ascii", 2, 5},
      {"a control character typed", 0, 0.4, 0, "\x02", 0, 1},
      {"a stretch restyled bold", 0, 0.5, 0, "", 1, 300},
      {"a stretch restyled proportional", 0, 0.1, 0, "", 2, 500},
      {"a letter typed in the other line", 1, 0.5, 0, "y", 1, 1},
      {"a line end deleted", 0, 1.0, 2, "", 0, 0},
      // Across several spans of 256 bytes.
      {"a long stretch deleted", 0, 0.3, 1200, "", 0, 0},
      {"a long stretch pasted", 0, 0.3, 0, Repeated("pasted 日本\t ", 15 * 70), 2, 900},
      {"a long stretch restyled proportional", 0, 0.2, 0, "", 2, 1500},
  };
  // Laid out whole, and in spans of 256 bytes: the first two lines are long.
  for (const bool windowed : {false, true})
  for (const Edit& e : edits) {
    const LayoutWindow window = windowed ? LayoutWindow(1000, 256) : WholeLines();
    SCOPED_TRACE(windowed ? "in spans" : "whole");
    QsciScintillaBase edit;
    Show(edit, LongLineRuns());
    // All laid out before the edit, the caret's line last.
    CaretXs(edit, 2);
    CaretXs(edit, 1);
    CaretXs(edit, 0);
    const long start = Send(edit, QsciScintillaBase::SCI_POSITIONFROMLINE, e.line);
    const long end = Send(edit, QsciScintillaBase::SCI_GETLINEENDPOSITION, e.line);
    long at = start + static_cast<long>(e.at * static_cast<double>(end - start));
    at = Send(edit, QsciScintillaBase::SCI_POSITIONBEFORE, Send(edit, QsciScintillaBase::SCI_POSITIONAFTER, at));
    if (e.remove < 0) at = Send(edit, QsciScintillaBase::SCI_POSITIONBEFORE, end);
    const long remove = e.remove < 0 ? end - at : e.remove;
    const long removeEnd = Send(edit, QsciScintillaBase::SCI_POSITIONBEFORE,
                                Send(edit, QsciScintillaBase::SCI_POSITIONAFTER, at + remove));
    if (removeEnd > at) Send(edit, QsciScintillaBase::SCI_DELETERANGE, at, removeEnd - at);
    if (!e.insert.empty()) edit.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, at, e.insert.c_str());
    ExpectLikeFresh(edit, e.name, "edited");
    if (e.restyle > 0) {
      Send(edit, QsciScintillaBase::SCI_STARTSTYLING, at);
      // Long stretches as the program styles, from a buffer of styles.
      const std::string styles(static_cast<std::size_t>(e.restyle), static_cast<char>(e.style));
      if (e.restyle >= 1000)
        edit.SendScintilla(QsciScintillaBase::SCI_SETSTYLINGEX, styles.size(), styles.data());
      else
        Send(edit, QsciScintillaBase::SCI_SETSTYLING, e.restyle, e.style);
      ExpectLikeFresh(edit, e.name, "styled");
    }
  }
}

// Letters typed one by one at the start of a long line with tabs after: a
// tab takes up a letter's width until it moves on a stop (every eighth
// letter), and so every tab after it; in between, a letter moves everything
// up to the next tab. Neither may lay the line out again from there to its
// last tab, nor, in spans, compare the spans the key did not reach. The line
// after the last key is still placed as a fresh layout places it.
TEST(TextControlLayout, TypingBeforeTabsLaysOutOnlyWhatChanged) {
  struct Line {
    const char* name;
    int tabEvery;  // piece
  };
  const Line lines[] = {{"a tab in every piece", 1}, {"a tab near the end only", 590}};
  for (const Line& l : lines)
  for (const bool windowed : {false, true}) {
    SCOPED_TRACE(std::string(l.name) + (windowed ? ", in spans" : ", whole"));
    std::vector<StyledRun> runs = {{0, "start "}};
    for (int i = 1; i <= 600; ++i) {
      const char* tab = i % l.tabEvery ? "" : "\t";
      runs.push_back({1, "<td>"});
      runs.push_back({0, std::string(tab) + (i % 3 ? "word\xC2\xA0text " : "日本語\xC2\xA0の文 ") + tab});
      runs.push_back({2, i % 4 ? "Wide mmm" : "全角　かな"});
    }
    runs.push_back({0, "\nsecond line\tend\nthird"});
    const LayoutWindow window = windowed ? LayoutWindow(1000, 256) : WholeLines();
    QsciScintillaBase edit;
    Show(edit, runs);
    const long lineEnd = Send(edit, QsciScintillaBase::SCI_GETLINEENDPOSITION, 0);
    Send(edit, QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, lineEnd);
    for (int key = 0; key < 17; ++key) {
      edit.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, 3, "x");
      Send(edit, QsciScintillaBase::SCI_STARTSTYLING, 3);
      Send(edit, QsciScintillaBase::SCI_SETSTYLING, 1, 0);
      const unsigned long long laidBefore = Scintilla::LineLayoutCharactersLaidOut();
      const unsigned long long comparedBefore = Scintilla::LineLayoutCharactersCompared();
      Send(edit, QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, lineEnd + key + 1);
      const unsigned long long laidOut = Scintilla::LineLayoutCharactersLaidOut() - laidBefore;
      const unsigned long long compared = Scintilla::LineLayoutCharactersCompared() - comparedBefore;
      EXPECT_LT(laidOut, static_cast<unsigned long long>(lineEnd / 3)) << "key " << key + 1 << " of " << lineEnd;
      // In spans, the line is compared span by span: only where it changed.
      if (windowed) {
        EXPECT_LT(compared, static_cast<unsigned long long>(lineEnd / 3)) << "key " << key + 1 << " of " << lineEnd;
      }
    }
    ExpectLikeFresh(edit, l.name, "edited");
  }
}

// A long line held in spans is drawn, and points map to positions, exactly
// as when it is laid out whole: with the caret far from what is in view,
// selections that end in other spans, the view scrolled far along the line,
// and after an edit where nothing was laid out.
struct Scene {
  const char* name;
  double editAt;  // share of the first line, or < 0 for no edit
  std::string insert;
  double anchor, caret;  // shares of the first line
  double view;  // share of the first line's width at the left of the view
  bool translucent;  // selection, drawn as a rectangle between its ends
};

void SetScene(QsciScintillaBase& edit, const Scene& s, long lineEnd, long xOffset) {
  Send(edit, QsciScintillaBase::SCI_SETCARETPERIOD, 0);
  Send(edit, QsciScintillaBase::SCI_SETFOCUS, 1);
  Send(edit, QsciScintillaBase::SCI_SETSELALPHA, s.translucent ? 100 : QsciScintillaBase::SC_ALPHA_NOALPHA);
  Send(edit, QsciScintillaBase::SCI_SETSEL, static_cast<long>(s.anchor * static_cast<double>(lineEnd)),
       static_cast<long>(s.caret * static_cast<double>(lineEnd)));
  Send(edit, QsciScintillaBase::SCI_SETXOFFSET, xOffset);
}

TEST(TextControlLayout, LongLineInSpansDrawsAsWhole) {
  const Scene scenes[] = {
      {"the caret at the end, the start in view", -1, "", 1.0, 1.0, 0.0, false},
      {"the caret at the start, the end in view", -1, "", 0.0, 0.0, 0.97, false},
      {"all selected, the middle in view", -1, "", 0.0, 1.0, 0.5, true},
      {"a selection across spans, its end in view", -1, "", 0.3, 0.71, 0.69, false},
      {"a selection across spans, its start in view", -1, "", 0.3, 0.71, 0.29, true},
      {"a selection from far to the right, its caret in view", -1, "", 0.9, 0.5, 0.49, true},
      {"typed far from the view, then shown", 0.8, "typed 日本 \t", 0.1, 0.1, 0.79, false},
      {"a stretch deleted far off, then its place shown", 0.6, "", 0.05, 0.05, 0.59, false},
  };
  for (const Scene& s : scenes) {
    const LayoutWindow window(1000, 256);
    QsciScintillaBase edited;
    Show(edited, LongLineRuns());
    edited.grab();
    long lineEnd = Send(edited, QsciScintillaBase::SCI_GETLINEENDPOSITION, 0);
    if (s.editAt >= 0) {
      long at = static_cast<long>(s.editAt * static_cast<double>(lineEnd));
      at = Send(edited, QsciScintillaBase::SCI_POSITIONBEFORE, Send(edited, QsciScintillaBase::SCI_POSITIONAFTER, at));
      if (s.insert.empty())
        Send(edited, QsciScintillaBase::SCI_DELETERANGE, at, 300);
      else
        edited.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, at, s.insert.c_str());
      edited.grab();
      lineEnd = Send(edited, QsciScintillaBase::SCI_GETLINEENDPOSITION, 0);
    }
    std::vector<StyledRun> runs;
    const long length = Send(edited, QsciScintillaBase::SCI_GETLENGTH);
    for (long p = 0; p < length; ++p) {
      const int style = static_cast<int>(Send(edited, QsciScintillaBase::SCI_GETSTYLEAT, p));
      if (runs.empty() || runs.back().style != style) runs.push_back({style, ""});
      runs.back().text += static_cast<char>(Send(edited, QsciScintillaBase::SCI_GETCHARAT, p));
    }
    QsciScintillaBase whole;
    QImage expected;
    std::vector<long> expectedAt;
    const int xs[] = {3, 150, 401, 640, 797};
    long xOffset = 0;
    {
      const LayoutWindow laidOutWhole = WholeLines();
      Show(whole, runs);
      whole.grab();
      const long width = Send(whole, QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, lineEnd) -
                         Send(whole, QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, 0);
      xOffset = static_cast<long>(s.view * static_cast<double>(width));
      SetScene(whole, s, lineEnd, xOffset);
      expected = whole.grab().toImage();
      for (int x : xs) {
        expectedAt.push_back(Send(whole, QsciScintillaBase::SCI_POSITIONFROMPOINT, x, 5));
        expectedAt.push_back(Send(whole, QsciScintillaBase::SCI_CHARPOSITIONFROMPOINT, x, 5));
      }
    }
    SetScene(edited, s, lineEnd, xOffset);
    const QImage got = edited.grab().toImage();
    EXPECT_TRUE(got == expected) << s.name << ": drawn otherwise than laid out whole";
    std::vector<long> gotAt;
    for (int x : xs) {
      gotAt.push_back(Send(edited, QsciScintillaBase::SCI_POSITIONFROMPOINT, x, 5));
      gotAt.push_back(Send(edited, QsciScintillaBase::SCI_CHARPOSITIONFROMPOINT, x, 5));
    }
    EXPECT_EQ(gotAt, expectedAt) << s.name << ": positions of points";
  }
}

// Far along a line of megabytes the x of a character is tens of megapixels:
// every piece of the line must still be as wide there as at its start, and
// a point there must find the position drawn under it.
TEST(TextControlLayout, PiecesFarAlongAVeryLongLineKeepTheirWidth) {
  const std::vector<StyledRun> unit = {
      {1, "<a"}, {0, " href="}, {2, "\"Illegible WWW iii\""}, {1, ">"}, {0, "日本語 text, more "}, {2, "mmm ii"}};
  std::string piece;
  std::string pieceStyles;
  for (const StyledRun& r : unit) {
    piece += r.text;
    pieceStyles += std::string(r.text.size(), static_cast<char>(r.style));
  }
  const long pieces = 12'000'000 / static_cast<long>(piece.size());
  const std::string text = Repeated(piece, piece.size() * pieces);
  const std::string styles = Repeated(pieceStyles, piece.size() * pieces);
  QsciScintillaBase edit;
  Show(edit, {{0, ""}});
  edit.SendScintilla(QsciScintillaBase::SCI_SETTEXT, text.c_str());
  Send(edit, QsciScintillaBase::SCI_STARTSTYLING, 0);
  edit.SendScintilla(QsciScintillaBase::SCI_SETSTYLINGEX, styles.size(), styles.data());
  edit.grab();

  const long size = static_cast<long>(piece.size());
  const auto xAt = [&](long p) { return Send(edit, QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, p); };
  const long width = xAt(size) - xAt(0);
  ASSERT_GT(xAt(pieces * size) - xAt(0), 1L << 26) << "the line must reach where a float's steps are pixels wide";
  for (long i : {pieces / 2, pieces - 40, pieces - 2}) {
    // Each character start of this piece, against the first piece's.
    for (long b = 0; b <= size; ++b)
      ASSERT_NEAR(xAt(i * size + b) - xAt(i * size), xAt(b) - xAt(0), 1)
          << "byte " << b << " of piece " << i << " (the piece is " << width << " px wide)";
    Send(edit, QsciScintillaBase::SCI_SETXOFFSET, xAt(i * size) - xAt(0) - 40);
    const long x = xAt(i * size + 2);  // the space after "<a"
    EXPECT_EQ(Send(edit, QsciScintillaBase::SCI_CHARPOSITIONFROMPOINT, x + 1, 5), i * size + 2) << "piece " << i;
    Send(edit, QsciScintillaBase::SCI_SETXOFFSET, 0);
  }
}

}  // namespace
}  // namespace lumbrel::test
