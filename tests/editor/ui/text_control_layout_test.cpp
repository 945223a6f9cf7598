// Where the text control puts each character of a line: exactly where Qt's
// own text layout puts it when each run of one style is laid out on its
// own, as the control measures them. The control works plain ASCII out by
// arithmetic in a font whose ASCII advances are all alike; everything else
// it asks Qt for.
#include <gtest/gtest.h>

#include <QFont>
#include <QTextLayout>
#include <Qsci/qsciscintillabase.h>
#include <string>
#include <vector>

namespace lumbrel::test {
namespace {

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

TEST(TextControlLayout, CharactersSitWhereQtLaysThemOut) {
  const std::string ascii = PrintableAscii();
  const LayoutCase cases[] = {
      {"every printable ASCII character", {{0, ascii}}},
      {"the same in bold", {{1, ascii}}},
      {"a proportional face", {{2, "Illegible WWW mmm iii " + ascii}}},
      {"Japanese between ASCII", {{0, "abc日本語のテキストdef ghi"}}},
      {"the runs of a styled tag",
       {{1, "<td"}, {0, " bgcolor="}, {2, "'#FFFFFF'"}, {0, ">セル<"}, {1, "/td>"}, {0, " "}}},
      {"single spaces between runs", {{1, "<b>"}, {0, " "}, {1, "x"}, {0, " "}, {2, " "}, {0, "y"}}},
      {"a long line of runs",
       {{0, Repeated("<p class=\"x\">some text ", 3000)}, {1, "日本"}, {0, Repeated("abc ", 700)}, {2, "end"}}},
  };
  for (const LayoutCase& c : cases) {
    QsciScintillaBase edit;
    edit.resize(800, 200);
    Send(edit, QsciScintillaBase::SCI_SETCODEPAGE, QsciScintillaBase::SC_CP_UTF8);
    Send(edit, QsciScintillaBase::SCI_SETLEXER, QsciScintillaBase::SCLEX_CONTAINER);
    for (int s = 0; s < 3; ++s) {
      const QByteArray face = kStyles[s].face;
      edit.SendScintilla(QsciScintillaBase::SCI_STYLESETFONT, s, face.constData());
      Send(edit, QsciScintillaBase::SCI_STYLESETSIZE, s, kPointSize);
      Send(edit, QsciScintillaBase::SCI_STYLESETBOLD, s, kStyles[s].bold);
    }
    std::string text;
    for (const StyledRun& r : c.runs) text += r.text;
    edit.SendScintilla(QsciScintillaBase::SCI_SETTEXT, text.c_str());
    long at = 0;
    for (const StyledRun& r : c.runs) {
      Send(edit, QsciScintillaBase::SCI_STARTSTYLING, at);
      Send(edit, QsciScintillaBase::SCI_SETSTYLING, r.text.size(), r.style);
      at += static_cast<long>(r.text.size());
    }

    const double x0 = Send(edit, QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, 0);
    double runX = 0;
    long runStart = 0;
    int mismatches = 0;
    for (const StyledRun& r : c.runs) {
      const QString qs = QString::fromStdString(r.text);
      QTextLayout layout(qs, FontOf(r.style), edit.viewport());
      layout.beginLayout();
      QTextLine line = layout.createLine();
      layout.endLayout();
      // Each character start, in bytes and in UTF-16 units.
      long byte = 0;
      int unit = 0;
      while (byte <= static_cast<long>(r.text.size())) {
        const long expected = static_cast<long>(x0 + runX + line.cursorToX(unit));
        const long got = Send(edit, QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, runStart + byte);
        if (got != expected && ++mismatches <= 3)
          ADD_FAILURE() << c.name << ": byte " << runStart + byte << " at x " << got << ", Qt puts it at " << expected;
        if (byte == static_cast<long>(r.text.size())) break;
        const unsigned char lead = r.text[byte];
        const int bytes = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
        byte += bytes;
        unit += bytes == 4 ? 2 : 1;
      }
      runX += line.cursorToX(qs.size());
      runStart += static_cast<long>(r.text.size());
    }
  }
}

}  // namespace
}  // namespace lumbrel::test
