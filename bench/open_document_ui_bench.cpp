// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a document: a 10 MB and a 100 MB HTML file loaded through
// CLumbrelDoc::Load into a view's CHtmlEdit, then the view's initial update
// (the first full recolour), into an empty view (/0) and over a text already
// there (/1), which the open may not lose if it fails. The same for 100 MB
// pages whose text is decoded from their bytes (Shift_JIS, windows-1252,
// ISO-2022-JP, UTF-16), and a Shift_JIS page shown as its bytes reopened as Shift_JIS, the old
// text held until the new one is in (its styles set aside meanwhile). Each open runs in a fresh process of
// this same program, so its peak memory (VmHWM) is its own; "peak_x" is that
// peak above the memory in use before the first open, over the file's size.
// A reopen also gives "reopen_x", its peak above the memory in use just
// before it (the first open's document included).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "app/fonts.h"
#include "process_memory.h"
#include "file/encoding_converter.h"
#include "editor/ui/lumbrel_doc.h"
#include "editor/ui/lumbrel_view.h"
#include "support/corpus_files.h"
#include "ui_bench_pages.h"

namespace lumbrel {
namespace {

constexpr const char* kMeasureSwitch = "--measure-open=";
constexpr const char* kOverTextSwitch = "--over-text";
constexpr const char* kReopenSwitch = "--reopen";

enum class Page { Utf8, ShiftJis, Windows1252, Iso2022Jp, Utf16 };

std::string MakePage(Page page, std::size_t bytes) {
  switch (page) {
    case Page::Utf8:
      return test::MakeBigHtml(bytes, true);
    case Page::ShiftJis:
      for (const test::CorpusFile& f : test::LoadCorpus())
        if (f.name == "derived_developers-reference-ja_cp932-crlf.html") return Repeat(f.bytes, bytes);
      return {};
    case Page::Windows1252:
      return "<html><head><meta charset=\"windows-1252\"></head>\r\n" +
             Repeat("<p class=\"fr\">Caf\xE9 cr\xE8me, na\xEFve fa\xE7" "ade, \x93<b>cit\xE9</b>\x94 \x80 10</p>\r\n"
                    "<!-- \xE0 la carte --><td width=\"50%\">d\xE9j\xE0 vu</td>\r\n",
                    bytes);
    case Page::Iso2022Jp:
      return Encode(BigHtml(bytes), kIso2022Jp).bytes;
    case Page::Utf16:  // half as many characters, as the file has two bytes for each
      return Encode(BigHtml(bytes / 2), kUtf16LeBom).bytes;
  }
  return {};
}

// Sets the peak resident memory back to the resident memory now.
void ResetPeak() {
  std::ofstream("/proc/self/clear_refs") << "5";
}

bool Failed(const CLumbrelDoc::FileResult& result) {
  if (!result) std::fprintf(stderr, "%s\n", result.message.toStdString().c_str());
  return !result;
}

// The child's part: one open, then "seconds peak-bytes-above-start
// peak-bytes-above-the-reopen's-start". A reopen first opens the page and
// shows it as its bytes, then times the reopen as Shift_JIS.
int MeasureOpen(const QString& path, bool overText, bool reopen) {
  CLumbrelDoc doc;
  CLumbrelView view(&doc, nullptr, LUMBREL_BENCH_DATA_DIR "/");
  if (overText) view.GetSurface().SetText("<p>an earlier page</p>\r\n");
  const long before = StatusKb("VmRSS:");
  long beforeTimed = before;
  if (reopen) {
    if (Failed(doc.Load(path)) || Failed(doc.ReloadAs(kBytes))) return 1;
    view.OnInitialUpdate();
    ResetPeak();
    beforeTimed = StatusKb("VmRSS:");
  }
  QElapsedTimer timer;
  timer.start();
  if (Failed(reopen ? doc.ReloadAs(kShiftJis) : doc.Load(path))) return 1;
  view.OnInitialUpdate();
  const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
  const long peak = StatusKb("VmHWM:");
  std::printf("%.6f %ld %ld\n", seconds, (peak - before) * 1024, (peak - beforeTimed) * 1024);
  return 0;
}

void MeasureOpens(benchmark::State& state, Page page, std::size_t bytes, bool overText, bool reopen) {
  QTemporaryDir dir;
  const QString path = dir.filePath("big.html");
  {
    const std::string text = MakePage(page, bytes);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(text.data(), static_cast<qint64>(text.size())) != qint64(text.size())) {
      state.SkipWithError("cannot write the file");
      return;
    }
  }
  const double size = static_cast<double>(QFileInfo(path).size());
  double peakRatio = 0, reopenRatio = 0;
  for (auto _ : state) {
    QProcess child;
    QStringList args{QString(kMeasureSwitch) + path};
    if (overText) args << kOverTextSwitch;
    if (reopen) args << kReopenSwitch;
    child.start(QCoreApplication::applicationFilePath(), args);
    child.waitForFinished(-1);
    double seconds = 0;
    long long peak = 0, peakOfTimed = 0;
    if (child.exitCode() != 0 ||
        std::sscanf(child.readAllStandardOutput().constData(), "%lf %lld %lld", &seconds, &peak, &peakOfTimed) != 3) {
      state.SkipWithError(("the open failed: " + child.readAllStandardError().toStdString()).c_str());
      return;
    }
    state.SetIterationTime(seconds);
    peakRatio = std::max(peakRatio, static_cast<double>(peak) / size);
    reopenRatio = std::max(reopenRatio, static_cast<double>(peakOfTimed) / size);
  }
  state.counters["peak_x"] = peakRatio;
  if (reopen) state.counters["reopen_x"] = reopenRatio;
  state.counters["MB"] = size / 1e6;
}

void BM_OpenDocument(benchmark::State& state) {
  MeasureOpens(state, Page::Utf8, static_cast<std::size_t>(state.range(0)) * 1'000'000, state.range(1) != 0, false);
}
BENCHMARK(BM_OpenDocument)
    ->ArgsProduct({{10, 100}, {0, 1}})
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond)
    ->ReportAggregatesOnly(true);

// 100 MB decoded from Shift_JIS (/1) and windows-1252 (/2), into an empty view
// and over a text; from ISO-2022-JP (/3) and UTF-16 (/4), which decode as a
// whole, into an empty view.
void BM_OpenDecodedDocument(benchmark::State& state) {
  MeasureOpens(state, static_cast<Page>(state.range(0)), 100'000'000, state.range(1) != 0, false);
}
BENCHMARK(BM_OpenDecodedDocument)
    ->ArgsProduct({{static_cast<int>(Page::ShiftJis), static_cast<int>(Page::Windows1252)}, {0, 1}})
    ->Args({static_cast<int>(Page::Iso2022Jp), 0})
    ->Args({static_cast<int>(Page::Utf16), 0})
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond)
    ->ReportAggregatesOnly(true);

// A 100 MB Shift_JIS page shown as its bytes, reopened as Shift_JIS.
void BM_ReopenDocument(benchmark::State& state) { MeasureOpens(state, Page::ShiftJis, 100'000'000, false, true); }
BENCHMARK(BM_ReopenDocument)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace lumbrel

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  lumbrel::RegisterFontSubstitutions();
  bool overText = false, reopen = false;
  const char* measure = nullptr;
  for (int i = 1; i < argc; ++i) {
    overText = overText || std::strcmp(argv[i], lumbrel::kOverTextSwitch) == 0;
    reopen = reopen || std::strcmp(argv[i], lumbrel::kReopenSwitch) == 0;
    if (std::strncmp(argv[i], lumbrel::kMeasureSwitch, std::strlen(lumbrel::kMeasureSwitch)) == 0)
      measure = argv[i] + std::strlen(lumbrel::kMeasureSwitch);
  }
  if (measure) return lumbrel::MeasureOpen(QString::fromLocal8Bit(measure), overText, reopen);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
