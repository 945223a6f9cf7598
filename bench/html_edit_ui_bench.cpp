// SPDX-License-Identifier: GPL-3.0-or-later
// The text control at full size: a keystroke inside a tag at the end of a
// 10 MB document, and the full recolour of 10 MB, both through CHtmlEdit
// (the widget is not shown, so no painting is measured).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <string>

#include "app/fonts.h"
#include "editor/ui/html_edit.h"
#include "ui_bench_pages.h"

namespace lumbrel {
namespace {

void SetUp(CHtmlEdit& edit, const std::string& text) {
  edit.SetDefaultFormat("ＭＳ ゴシック", 240, 0);
  edit.SetTextLimit(kTextLimit);
  edit.SetText(text);
}

void BM_KeystrokeInTagAtEnd(benchmark::State& state) {
  CHtmlEdit edit(nullptr, LUMBREL_BENCH_DATA_DIR "/");
  SetUp(edit, BigHtml(kTenMegabytes) + "<img alt=\"x\" width");
  edit.RecolorAll();
  edit.SetSel(-1, -1);
  for (auto _ : state) {
    Press(edit, Qt::Key_X, QStringLiteral("x"));
    state.PauseTiming();
    Press(edit, Qt::Key_Backspace, QStringLiteral("\b"));
    state.ResumeTiming();
  }
  if (edit.GetText().back() != 'h') state.SkipWithError("the letter was not typed and taken back");
}
BENCHMARK(BM_KeystrokeInTagAtEnd)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_RecolorAll10MB(benchmark::State& state) {
  CHtmlEdit edit(nullptr, LUMBREL_BENCH_DATA_DIR "/");
  const std::string text = BigHtml(kTenMegabytes);
  SetUp(edit, text);
  for (auto _ : state) edit.RecolorAll();
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_RecolorAll10MB)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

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
