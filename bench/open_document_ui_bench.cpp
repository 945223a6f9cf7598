// Opening a document: a 10 MB and a 100 MB HTML file loaded through
// CLumbrelDoc::Load into a view's CHtmlEdit, then the view's initial update
// (the first full recolour), into an empty view (/0) and over a text already
// there (/1), which the open may not lose if it fails. Each open runs in a
// fresh process of this same program, so its peak memory (VmHWM) is its own;
// "peak_x" is that peak above the memory in use before the open, over the
// file's size.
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
#include "editor/ui/lumbrel_doc.h"
#include "editor/ui/lumbrel_view.h"
#include "support/corpus_files.h"

namespace lumbrel {
namespace {

constexpr const char* kMeasureSwitch = "--measure-open=";
constexpr const char* kOverTextSwitch = "--over-text";


// The child's part: one open, then "seconds peak-bytes-above-start".
int MeasureOpen(const QString& path, bool overText) {
  CLumbrelDoc doc;
  CLumbrelView view(&doc, nullptr, LUMBREL_BENCH_DATA_DIR "/");
  if (overText) view.GetSurface().SetText("<p>an earlier page</p>\r\n");
  const long before = StatusKb("VmRSS:");
  QElapsedTimer timer;
  timer.start();
  const CLumbrelDoc::FileResult result = doc.Load(path);
  if (!result) {
    std::fprintf(stderr, "%s\n", result.message.toStdString().c_str());
    return 1;
  }
  view.OnInitialUpdate();
  const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
  const long peak = StatusKb("VmHWM:");
  std::printf("%.6f %ld\n", seconds, (peak - before) * 1024);
  return 0;
}

void BM_OpenDocument(benchmark::State& state) {
  const std::size_t bytes = static_cast<std::size_t>(state.range(0)) * 1'000'000;
  const bool overText = state.range(1) != 0;
  QTemporaryDir dir;
  const QString path = dir.filePath("big.html");
  {
    const std::string text = test::MakeBigHtml(bytes, true);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(text.data(), static_cast<qint64>(text.size())) != qint64(text.size())) {
      state.SkipWithError("cannot write the file");
      return;
    }
  }
  const double size = static_cast<double>(QFileInfo(path).size());
  double peakRatio = 0;
  for (auto _ : state) {
    QProcess child;
    QStringList args{QString(kMeasureSwitch) + path};
    if (overText) args << kOverTextSwitch;
    child.start(QCoreApplication::applicationFilePath(), args);
    child.waitForFinished(-1);
    double seconds = 0;
    long long peak = 0;
    if (child.exitCode() != 0 ||
        std::sscanf(child.readAllStandardOutput().constData(), "%lf %lld", &seconds, &peak) != 2) {
      state.SkipWithError(("the open failed: " + child.readAllStandardError().toStdString()).c_str());
      return;
    }
    state.SetIterationTime(seconds);
    peakRatio = std::max(peakRatio, static_cast<double>(peak) / size);
  }
  state.counters["peak_x"] = peakRatio;
  state.counters["MB"] = size / 1e6;
}
BENCHMARK(BM_OpenDocument)
    ->ArgsProduct({{10, 100}, {0, 1}})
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
  const bool overText = argc > 2 && std::strcmp(argv[argc - 1], lumbrel::kOverTextSwitch) == 0;
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], lumbrel::kMeasureSwitch, std::strlen(lumbrel::kMeasureSwitch)) == 0)
      return lumbrel::MeasureOpen(QString::fromLocal8Bit(argv[i] + std::strlen(lumbrel::kMeasureSwitch)), overText);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
