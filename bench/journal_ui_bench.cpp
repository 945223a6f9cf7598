// SPDX-License-Identifier: GPL-3.0-or-later
// A keystroke at the end of a 10 MB document with its recovery journal on
// and off. Journalled, the document is written out every 100 ms of typing
// (the program waits for a pause of a second, or five seconds at most):
// the keystroke pays for the text's copy taken then, the writer's thread
// for the rest.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <cstdlib>
#include <string>

#include "app/fonts.h"
#include "app/recovery_journals.h"
#include "editor/ui/html_edit.h"
#include "editor/ui/lumbrel_doc.h"
#include "editor/ui/lumbrel_view.h"
#include "ui_bench_pages.h"

namespace lumbrel {
namespace {

void BM_KeystrokeAtEndOf10MB(benchmark::State& state) {
  const bool journalled = state.range(0) != 0;
  QTemporaryDir dir;
  CRecoveryJournals journals(dir.filePath("journals"));
  journals.SetDelays(20, 100);
  CLumbrelDoc doc;
  if (journalled) journals.Track(&doc);
  CLumbrelView view(&doc, nullptr, LUMBREL_BENCH_DATA_DIR "/");
  CHtmlEdit& edit = view.GetEdit();
  edit.SetText(BigHtml(kTenMegabytes) + "<p>");
  edit.RecolorAll();
  edit.SetSel(-1, -1);
  // Modified throughout: the loop's letter and its removal never return to
  // the saved text.
  Press(edit, Qt::Key_Y, QStringLiteral("y"));
  for (auto _ : state) {
    Press(edit, Qt::Key_X, QStringLiteral("x"));
    QCoreApplication::processEvents();
    state.PauseTiming();
    Press(edit, Qt::Key_Backspace, QStringLiteral("\b"));
    state.ResumeTiming();
  }
  journals.Flush();
  const bool written = !QDir(dir.filePath("journals")).entryList({"*.journal"}, QDir::Files).isEmpty();
  if (written != journalled) state.SkipWithError(journalled ? "no journal was written" : "a journal was written");
  if (edit.GetText().back() != 'y') state.SkipWithError("the letter was not typed and taken back");
}
BENCHMARK(BM_KeystrokeAtEndOf10MB)
    ->ArgName("journal")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace lumbrel

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  lumbrel::RegisterFontSubstitutions();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
