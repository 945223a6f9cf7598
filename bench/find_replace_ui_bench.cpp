// SPDX-License-Identifier: GPL-3.0-or-later
// The find/replace and table benchmarks through the Qt text control:
// Replace All of a one-byte text with 100,000 matches in a 10 MB text, and
// the 99 x 99 table inserted into a 10 MB text and recoloured.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <string>

#include "editor/ui/html_edit.h"
#include "support/find_replace_bench_cases.h"

namespace lumbrel {
namespace {

CHtmlEdit& Edit() {
  static CHtmlEdit* edit = new CHtmlEdit(nullptr, LUMBREL_BENCH_DATA_DIR "/");
  return *edit;
}

CEditSurface& Loaded(const std::string& text) {
  Edit().SetText(text);
  return Edit();
}

void BM_HtmlEditReplaceAllOneByte(benchmark::State& state) { test::ReplaceAllOneByte(state, Loaded); }
BENCHMARK(BM_HtmlEditReplaceAllOneByte)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_HtmlEditReplaceAllInPage(benchmark::State& state) { test::ReplaceAllInPage(state, Loaded); }
BENCHMARK(BM_HtmlEditReplaceAllInPage)->Unit(benchmark::kMillisecond);

void BM_HtmlEditTable99x99Recolor(benchmark::State& state) { test::Table99x99Recolor(state, Loaded); }
BENCHMARK(BM_HtmlEditTable99x99Recolor)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lumbrel

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
