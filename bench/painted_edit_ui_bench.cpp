// SPDX-License-Identifier: GPL-3.0-or-later
// What a user feels in a big document: keystrokes and caret moves in a
// visible text control on an X display, each timed until the repaint it
// causes has been done. 100 MB documents with the caret at the start, the
// middle and the end, in text, inside a tag, inside a tag that never closes
// and inside a comment that never closes; pages on one line of 1, 10 and
// 100 MB, of plain tags and of the corpus with its line ends taken out
// (Japanese, tabs, non-breaking spaces, entities), as minified pages are;
// the first key after a jump to each spot, in a text just opened, and at
// the end after a key at the start (the 100 MB page, the page built from the
// corpus, and its one-line form);
// Shift+Home and Shift+End over a whole one-line page of 10 and 100 MB, and
// Ctrl+Shift+Home and Ctrl+Shift+End over 100 MB; opening a 10 and a 100 MB
// one-line page of each kind; the peak memory of Select All and typing over
// 100 MB, and of typing in a 100 MB one-line page of each kind (peak_x).
// Counters: median_ms and worst_ms per key.
//
// Runs on a private Xvfb of its own (or on $DISPLAY when Xvfb is missing);
// skips with a message when there is no display at all. LUMBREL_BENCH_KEYS
// sets the keys per case (100).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QKeyEvent>
#include <QWindow>
#include <Qsci/qsciscintilla.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/fonts.h"
#include "editor/ui/html_edit.h"
#include "process_memory.h"
#include "support/corpus_files.h"
#include "ui_bench_pages.h"

namespace lumbrel {
namespace {

constexpr std::size_t kMegabyte = 1'000'000;

// ---- display

pid_t g_xvfb = 0;

void StopXvfb() {
  if (g_xvfb > 0) kill(g_xvfb, SIGTERM), waitpid(g_xvfb, nullptr, 0);
}

// Starts Xvfb on a free display and exports DISPLAY; false when it cannot.
bool StartXvfb() {
  int fds[2];
  if (pipe(fds) != 0) return false;
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    const std::string fd = std::to_string(fds[1]);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 2);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
           "tcp", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  std::string number;
  char c;
  while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (pid < 0 || number.empty()) {
    if (pid > 0) waitpid(pid, nullptr, 0);
    return false;
  }
  g_xvfb = pid;
  std::atexit(StopXvfb);
  setenv("DISPLAY", (":" + number).c_str(), 1);
  return true;
}

int KeysPerCase() {
  const char* v = std::getenv("LUMBREL_BENCH_KEYS");
  return v && std::atoi(v) > 0 ? std::atoi(v) : 100;
}

// ---- documents

// Words and line ends with no "<", ">" or quote: the inside of a tag or a
// comment that never closes.
const std::string kPlainChunk = "lorem ipsum dolor sit amet consectetur adipiscing elit\r\n";

// Where the caret goes: the first `marker` at or after a fraction of the
// text, plus `into` bytes.
struct Spot {
  const char* name;
  double at;
};
constexpr Spot kSpots[] = {{"start", 0.0}, {"middle", 0.5}, {"end", 1.0}};

Position Locate(const std::string& text, double at, const std::string& marker, int into) {
  const std::size_t from = static_cast<std::size_t>(at * static_cast<double>(text.size()));
  std::size_t p = text.find(marker, std::min(from, text.size()));
  if (p == std::string::npos) p = text.rfind(marker);
  return static_cast<Position>(p + into);
}

// ---- the window

// Counts the paints of the control's viewport.
class PaintCounter : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// One visible control of a given type, sized like a document window.
template <class Edit>
class Window {
 public:
  explicit Window(std::unique_ptr<Edit> edit) : m_edit(std::move(edit)) {
    m_edit->resize(1000, 700);
    m_edit->viewport()->installEventFilter(&m_counter);
    m_edit->SendScintilla(QsciScintillaBase::SCI_SETCARETPERIOD, 0);  // no blink paints
    m_edit->show();
    QApplication::setActiveWindow(m_edit.get());
    m_edit->setFocus();
    QElapsedTimer t;
    t.start();
    while (!(m_edit->windowHandle() && m_edit->windowHandle()->isExposed()) && t.elapsed() < 10000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    Settle();
  }
  Edit& edit() { return *m_edit; }

  // Milliseconds until the paint the action causes is done.
  template <class Action>
  double Painted(Action action) {
    const int before = m_counter.paints;
    QElapsedTimer t;
    t.start();
    action();
    while (m_counter.paints == before && t.elapsed() < 60000)
      QCoreApplication::processEvents(QEventLoop::AllEvents);
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
  }
  double Key(Qt::Key key, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    return Painted([&] { Press(*m_edit, key, text, modifiers); });
  }
  void Settle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }

 private:
  std::unique_ptr<Edit> m_edit;
  PaintCounter m_counter;
};

Window<CHtmlEdit>& SharedWindow() {
  static Window<CHtmlEdit>* window = [] {
    auto* w = new Window<CHtmlEdit>(std::make_unique<CHtmlEdit>(nullptr, LUMBREL_BENCH_DATA_DIR "/"));
    w->edit().SetDefaultFormat("ＭＳ ゴシック", 240, 0);
    w->edit().SetTextLimit(kTextLimit);
    return w;
  }();
  return *window;
}

// The control shows `text`, recoloured, unless it does already (and `again`
// is false).
void Show(Window<CHtmlEdit>& w, const std::string& text, bool again = false) {
  static const std::string* shown = nullptr;
  if (shown == &text && !again) return;
  w.edit().SetText(text);
  w.edit().RecolorAll();
  shown = &text;
  w.Settle();
}

void Report(benchmark::State& state, std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  const double median = ms[ms.size() / 2];
  state.SetIterationTime(median / 1e3);
  state.counters["median_ms"] = median;
  state.counters["worst_ms"] = ms.back();
}

// Letters typed, the first half of the keys, and taken back with
// Backspace, the second (so a tab after the spot moves a stop on every
// eighth), or the caret moved right and left, at the spot; or Home and End with `selecting` held in turn, the
// first selecting back from the spot or on from it: every key timed with its
// paint.
enum class Keys { Typing, CaretMoves, SelectingBack, SelectingOn };

template <class Edit>
void TimeKeys(benchmark::State& state, Window<Edit>& w, Position caret, Keys keys, int count,
              Qt::KeyboardModifiers selecting = Qt::ShiftModifier) {
  w.edit().SendScintilla(QsciScintillaBase::SCI_GOTOPOS, caret);
  w.Settle();
  std::vector<double> ms;
  // One unmeasured pair first: the gap of the control's buffer moves to the
  // caret once, on any first edit there.
  for (int i = -2; i < count; ++i) {
    double t;
    if (keys == Keys::Typing)
      t = (i < 0 ? i == -2 : i < count / 2) ? w.Key(Qt::Key_X, QStringLiteral("x"))
                                            : w.Key(Qt::Key_Backspace, QStringLiteral("\b"));
    else if (keys == Keys::CaretMoves)
      t = i % 2 == 0 ? w.Key(Qt::Key_Right, QString()) : w.Key(Qt::Key_Left, QString());
    else
      t = w.Key((i % 2 == 0) == (keys == Keys::SelectingBack) ? Qt::Key_Home : Qt::Key_End, QString(),
                selecting);
    if (i >= 0) ms.push_back(t);
  }
  for (auto _ : state) Report(state, ms);
}

const std::string& HtmlText() {
  static const std::string t = Repeat(kHtmlChunk, 100 * kMegabyte);
  return t;
}
const std::string& UnclosedTagText() {
  static const std::string t = "<a " + Repeat(kPlainChunk, 100 * kMegabyte);
  return t;
}
const std::string& UnclosedCommentText() {
  static const std::string t = "<!-- " + Repeat(kPlainChunk, 100 * kMegabyte);
  return t;
}

struct Context {
  const char* name;
  const std::string& (*text)();
  const char* marker;  // the caret goes `into` bytes past it
  int into;
};
const Context kContexts[] = {
    {"Text", HtmlText, "Some text", 7},
    {"Tag", HtmlText, "<td bgcolor", 4},
    {"UnclosedTag", UnclosedTagText, "ipsum", 3},
    {"UnclosedComment", UnclosedCommentText, "ipsum", 3},
};

void RegisterBigDocumentCases() {
  for (const Context& c : kContexts)
    for (const Spot& s : kSpots)
      for (Keys keys : {Keys::Typing, Keys::CaretMoves}) {
        const std::string name = std::string("BM_Painted100MB/") + c.name + "/" + s.name +
                                 (keys == Keys::Typing ? "/Key" : "/CaretMove");
        benchmark::RegisterBenchmark(name.c_str(), [c, s, keys](benchmark::State& state) {
          Window<CHtmlEdit>& w = SharedWindow();
          Show(w, c.text());
          TimeKeys(state, w, Locate(c.text(), s.at, c.marker, c.into), keys, KeysPerCase());
        })->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
      }
}

// ---- one-line pages

// Ends with a line end, as the program gives every text it opens.
std::string OneLine(std::size_t bytes) {
  std::string chunk = kHtmlChunk;
  std::erase(chunk, '\r');
  std::replace(chunk.begin(), chunk.end(), '\n', ' ');
  return Repeat(chunk, bytes) + "\r\n";
}

// The corpus-built page with its line ends taken out, as a minified page has
// it: Japanese, tabs, non-breaking spaces and entities on one line.
std::string OneLineCorpus(std::size_t bytes) {
  std::string t = test::MakeBigHtml(bytes);
  std::erase(t, '\r');
  std::erase(t, '\n');
  return t + "\r\n";
}

struct OneLinePage {
  const char* name;
  std::string (*make)(std::size_t);
  const char* marker;  // the caret goes `into` bytes past it
  int into;
};
const OneLinePage kOneLinePages[] = {
    {"", OneLine, "Some text", 7},
    {"Corpus", OneLineCorpus, "<p>", 3},
};

const std::string& OneLineText(int mb, const OneLinePage& page = kOneLinePages[0]) {
  static std::string texts[std::size(kOneLinePages)][3];
  std::string& text = texts[&page - kOneLinePages][mb == 1 ? 0 : mb == 10 ? 1 : 2];
  if (text.empty()) text = page.make(static_cast<std::size_t>(mb) * kMegabyte);
  return text;
}

// How many keys a one-line page of `mb` gets: at least 20, so a tab after
// the caret moves a stop twice.
int OneLineKeys(int mb) { return mb == 1 ? KeysPerCase() : std::max(20, KeysPerCase() / (mb == 10 ? 5 : 20)); }

void RegisterOneLineCases() {
  for (const OneLinePage& page : kOneLinePages)
    for (int mb : {1, 10, 100})
      for (const Spot& s : kSpots)
        for (Keys keys : {Keys::Typing, Keys::CaretMoves}) {
          const std::string name = "BM_PaintedOneLine/" + std::string(page.name) + std::to_string(mb) + "MB/" +
                                   s.name + (keys == Keys::Typing ? "/Key" : "/CaretMove");
          benchmark::RegisterBenchmark(name.c_str(), [&page, mb, s, keys](benchmark::State& state) {
            const std::string& text = OneLineText(mb, page);
            Window<CHtmlEdit>& w = SharedWindow();
            Show(w, text);
            TimeKeys(state, w, Locate(text, s.at, page.marker, page.into), keys, OneLineKeys(mb));
          })->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
        }
}

// ---- the first key after a jump

// A text just opened (set and recoloured), the caret put at the spot and
// one letter typed there: that letter, with its paint.
void TimeFirstKey(benchmark::State& state, const std::string& text, Position at) {
  Window<CHtmlEdit>& w = SharedWindow();
  Show(w, text, true);
  w.edit().SendScintilla(QsciScintillaBase::SCI_GOTOPOS, at);
  w.Settle();
  const double ms = w.Key(Qt::Key_X, QStringLiteral("x"));
  w.Key(Qt::Key_Backspace, QStringLiteral("\b"));
  for (auto _ : state) Report(state, {ms});
}

// A letter typed at the start of a text just opened, then Ctrl+End and a
// letter typed there: that second letter, with its paint.
void TimeFirstKeyAfterEditAtStart(benchmark::State& state, const std::string& text, Position start) {
  Window<CHtmlEdit>& w = SharedWindow();
  Show(w, text, true);
  w.edit().SendScintilla(QsciScintillaBase::SCI_GOTOPOS, start);
  w.Settle();
  w.Key(Qt::Key_X, QStringLiteral("x"));
  w.Key(Qt::Key_End, QString(), Qt::ControlModifier);
  w.Settle();
  const double ms = w.Key(Qt::Key_X, QStringLiteral("x"));
  for (auto _ : state) Report(state, {ms});
}

const std::string& CorpusText() {
  static const std::string t = test::MakeBigHtml(100 * kMegabyte, true);
  return t;
}

void RegisterFirstKeyCases() {
  // After an edit far before the spot.
  const Context afterEdit[] = {
      {"100MB/Text", HtmlText, "Some text", 7},
      {"100MB/Corpus", CorpusText, "<p>", 3},
      {"OneLine/Corpus100MB", [] () -> const std::string& { return OneLineText(100, kOneLinePages[1]); }, "<p>",
       3},
  };
  for (const Context& c : afterEdit) {
    const std::string name = std::string("BM_PaintedFirstKey/AfterEditAtStart/") + c.name + "/end";
    benchmark::RegisterBenchmark(name.c_str(), [c](benchmark::State& state) {
      const std::string& text = c.text();
      TimeFirstKeyAfterEditAtStart(state, text, Locate(text, 0.0, c.marker, c.into));
    })->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
  }
  for (const Context& c : kContexts)
    for (const Spot& s : kSpots) {
      const std::string name = std::string("BM_PaintedFirstKey/100MB/") + c.name + "/" + s.name;
      benchmark::RegisterBenchmark(name.c_str(), [c, s](benchmark::State& state) {
        TimeFirstKey(state, c.text(), Locate(c.text(), s.at, c.marker, c.into));
      })->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
    }
  for (const OneLinePage& page : kOneLinePages)
    for (int mb : {1, 10, 100})
      for (const Spot& s : kSpots) {
        const std::string name = "BM_PaintedFirstKey/OneLine/" + std::string(page.name) + std::to_string(mb) +
                                 "MB/" + s.name;
        benchmark::RegisterBenchmark(name.c_str(), [&page, mb, s](benchmark::State& state) {
          const std::string& text = OneLineText(mb, page);
          TimeFirstKey(state, text, Locate(text, s.at, page.marker, page.into));
        })->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
      }
}

// Shift+Home from the end of a one-line page and Shift+End from its start
// select the whole line, Ctrl+Shift+Home and Ctrl+Shift+End the whole of a
// 100 MB page; the other key takes the selection back.
struct SelectionCase {
  const char* name;
  const std::string& (*text)();
  Qt::KeyboardModifiers selecting;
};
const SelectionCase kSelectionCases[] = {
    {"OneLine10MB", [] () -> const std::string& { return OneLineText(10); }, Qt::ShiftModifier},
    {"OneLine100MB", [] () -> const std::string& { return OneLineText(100); }, Qt::ShiftModifier},
    {"100MB/Ctrl", HtmlText, Qt::ShiftModifier | Qt::ControlModifier},
};

void RegisterSelectionCases() {
  for (const SelectionCase& c : kSelectionCases)
    for (Keys keys : {Keys::SelectingBack, Keys::SelectingOn}) {
      const bool back = keys == Keys::SelectingBack;
      const std::string name = std::string("BM_PaintedSelect/") + c.name + (back ? "/ShiftHome" : "/ShiftEnd");
      benchmark::RegisterBenchmark(name.c_str(), [c, back, keys](benchmark::State& state) {
        const std::string& text = c.text();
        Window<CHtmlEdit>& w = SharedWindow();
        Show(w, text);
        // From the end of the first line, or from the end of the page.
        const bool oneLine = text.find('\n') == text.size() - 1;
        const Position from = oneLine ? static_cast<Position>(text.size() - 2) : static_cast<Position>(text.size());
        TimeKeys(state, w, back ? from : 0, keys, std::max(4, KeysPerCase() / 10), c.selecting);
      })->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
    }
}

// A 10 and a 100 MB page on one line of each kind: set, recoloured and
// painted; then Ctrl+End.
void RegisterOpenCases() {
  for (const OneLinePage& page : kOneLinePages)
  for (int mb : {10, 100}) {
    const std::string name = "BM_PaintedOpenOneLine/" + std::string(page.name) + std::to_string(mb) + "MB";
    benchmark::RegisterBenchmark(name.c_str(), [&page, mb](benchmark::State& state) {
      const std::string text = page.make(static_cast<std::size_t>(mb) * kMegabyte);
      Window<CHtmlEdit>& w = SharedWindow();
      w.edit().SetText("");
      w.Settle();
      double open = 0, end = 0;
      for (auto _ : state) {
        open = w.Painted([&] {
          w.edit().SetText(text);
          w.edit().RecolorAll();
          w.edit().update();
        });
        end = w.Painted([&] {
          QKeyEvent press(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
          QApplication::sendEvent(&w.edit(), &press);
        });
        state.SetIterationTime(open / 1e3);
      }
      state.counters["open_ms"] = open;
      state.counters["ctrl_end_ms"] = end;
      w.edit().SetText("");
    })->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
  }
}

// ---- memory

// The child's part of a memory case: prints the peak above the memory in
// use before `text` was set, in bytes; `act` types into the shown text.
template <class Act>
int MeasurePeak(const std::string& text, Act act) {
  Window<CHtmlEdit> w(std::make_unique<CHtmlEdit>(nullptr, LUMBREL_BENCH_DATA_DIR "/"));
  w.edit().SetDefaultFormat("ＭＳ ゴシック", 240, 0);
  const long before = StatusKb("VmRSS:");  // the program reads its text from a file
  w.edit().SetText(text);
  w.edit().RecolorAll();
  w.Settle();
  if (!act(w)) return 1;
  std::printf("%ld\n", (StatusKb("VmHWM:") - before) * 1024);
  return 0;
}

// 100 MB set and recoloured, selected whole and typed over.
int MeasureSelectAllTyping() {
  return MeasurePeak(HtmlText(), [](Window<CHtmlEdit>& w) {
    w.Painted([&] { w.edit().SetSel(0, -1); });
    w.Key(Qt::Key_X, QStringLiteral("x"));
    w.Settle();
    return w.edit().GetText() == "x";
  });
}

// A 100 MB page on one line, typed into in its middle and at its end.
int MeasureOneLineTyping(const OneLinePage& page) {
  const std::string& text = OneLineText(100, page);
  return MeasurePeak(text, [&](Window<CHtmlEdit>& w) {
    const Position lineEnd = static_cast<Position>(text.size() - 2);
    for (Position at : {Locate(text, 0.5, page.marker, page.into), lineEnd}) {
      w.Painted([&] { w.edit().SendScintilla(QsciScintillaBase::SCI_GOTOPOS, at); });
      for (int i = 0; i < 3; ++i) w.Key(Qt::Key_X, QStringLiteral("x"));
    }
    w.Settle();
    return w.edit().GetText().size() == text.size() + 6;
  });
}

struct MemoryCase {
  const char* name;
  const char* flag;  // runs the child's part
  int (*measure)();
  const std::string& (*text)();
};
const MemoryCase kMemoryCases[] = {
    {"BM_PaintedSelectAllTyping100MB", "--measure-select-all-typing", MeasureSelectAllTyping, HtmlText},
    {"BM_PaintedOneLineTyping100MB", "--measure-one-line-typing",
     [] { return MeasureOneLineTyping(kOneLinePages[0]); }, [] () -> const std::string& { return OneLineText(100); }},
    {"BM_PaintedOneLineTyping/Corpus100MB", "--measure-corpus-one-line-typing",
     [] { return MeasureOneLineTyping(kOneLinePages[1]); },
     [] () -> const std::string& { return OneLineText(100, kOneLinePages[1]); }},
};

// Peak memory over the text's size, each run in a fresh process of its own.
void RegisterMemoryCases() {
  for (const MemoryCase& c : kMemoryCases)
    benchmark::RegisterBenchmark(c.name, [c](benchmark::State& state) {
      double peak = 0;
      for (auto _ : state) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {c.flag});
        child.waitForFinished(-1);
        long long bytes = 0;
        if (child.exitCode() != 0 || std::sscanf(child.readAllStandardOutput().constData(), "%lld", &bytes) != 1) {
          state.SkipWithError("the measuring run failed");
          return;
        }
        peak = static_cast<double>(bytes) / static_cast<double>(c.text().size());
        state.SetIterationTime(1e-3);
      }
      state.counters["peak_x"] = peak;
    })->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
}

// The library's own control with no program code: a key at the end of
// 100 MB, the reference for what the control costs by itself.
void BM_PaintedBareControl100MB(benchmark::State& state) {
  Window<QsciScintilla> w(std::make_unique<QsciScintilla>());
  QsciScintilla& e = w.edit();
  e.setUtf8(true);
  const std::string& text = HtmlText();
  e.SendScintilla(QsciScintillaBase::SCI_ADDTEXT, text.size(), text.data());
  w.Settle();
  TimeKeys(state, w, static_cast<Position>(text.size()), Keys::Typing, std::max(2, KeysPerCase() / 10));
}
BENCHMARK(BM_PaintedBareControl100MB)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lumbrel

int main(int argc, char** argv) {
  const lumbrel::MemoryCase* child = nullptr;
  for (const lumbrel::MemoryCase& c : lumbrel::kMemoryCases)
    if (argc > 1 && std::strcmp(argv[1], c.flag) == 0) child = &c;
  if (!child && !lumbrel::StartXvfb() && !std::getenv("DISPLAY")) {
    std::printf("painted benchmarks skipped: no Xvfb and no DISPLAY\n");
    return 0;
  }
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  QApplication app(argc, argv);
  lumbrel::RegisterFontSubstitutions();
  if (child) return child->measure();
  lumbrel::RegisterBigDocumentCases();
  lumbrel::RegisterOneLineCases();
  lumbrel::RegisterFirstKeyCases();
  lumbrel::RegisterOpenCases();
  lumbrel::RegisterSelectionCases();
  lumbrel::RegisterMemoryCases();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
