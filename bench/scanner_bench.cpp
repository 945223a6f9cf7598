// SPDX-License-Identifier: GPL-3.0-or-later
// ScanTagContext on a surface at the end of a large text, right after a
// one-byte edit near the end: the checkpoint cache against the scan from the
// start (the fast loop, and the literal byte-by-byte scan); and through the
// cache after a one-byte edit near the start, with the caret there (typing
// at the start) or at the end (the first key after a jump).
#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "assist/tag_scanner.h"
#include "editor/memory_surface.h"
#include "support/corpus_files.h"
#include "support/recolor_reference.h"

namespace lumbrel {
namespace {

const std::string& BigText(std::size_t megabytes) {
  static std::map<std::size_t, std::string> texts;
  auto& t = texts[megabytes];
  if (t.empty()) t = test::MakeBigHtml(megabytes * 1'000'000);
  return t;
}

// Replaces one byte a hundred bytes from the end (or the start),
// alternating two letters, and puts the caret at the end (or after it).
void EditNearTheEnd(MemorySurface& s, bool flip, bool start = false, bool caretThere = false) {
  const Position p = start ? 100 : s.GetTextLength() - 100;
  s.SetSel(p, p + 1);
  s.ReplaceSel(flip ? "a" : "b", false);
  if (!caretThere) s.SetSel(-1, -1);
}

void BM_ScanCachedAfterEdit(benchmark::State& state) {
  MemorySurface s(BigText(static_cast<std::size_t>(state.range(0))));
  s.SetSel(-1, -1);
  benchmark::DoNotOptimize(ScanTagContext(s));  // the first call fills the cache
  bool flip = false;
  for (auto _ : state) {
    EditNearTheEnd(s, flip = !flip);
    benchmark::DoNotOptimize(ScanTagContext(s));
  }
}

// Arg 1: 0 the caret at the end, 1 at the edit.
void BM_ScanCachedAfterEditAtStart(benchmark::State& state) {
  MemorySurface s(BigText(static_cast<std::size_t>(state.range(0))));
  s.SetSel(-1, -1);
  benchmark::DoNotOptimize(ScanTagContext(s));
  bool flip = false;
  for (auto _ : state) {
    EditNearTheEnd(s, flip = !flip, true, state.range(1) == 1);
    benchmark::DoNotOptimize(ScanTagContext(s));
  }
}

void BM_ScanFromStartAfterEdit(benchmark::State& state) {
  MemorySurface s(BigText(static_cast<std::size_t>(state.range(0))));
  bool flip = false;
  for (auto _ : state) {
    EditNearTheEnd(s, flip = !flip);
    benchmark::DoNotOptimize(ScanTagContext(s.TextView(), s.GetSel().end));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s.GetTextLength()));
}

void BM_ScanLiteralAfterEdit(benchmark::State& state) {
  MemorySurface s(BigText(static_cast<std::size_t>(state.range(0))));
  bool flip = false;
  for (auto _ : state) {
    EditNearTheEnd(s, flip = !flip);
    benchmark::DoNotOptimize(test::ScanTagContextLiteral(s.GetText(), s.GetSel().end));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s.GetTextLength()));
}

BENCHMARK(BM_ScanCachedAfterEdit)->ArgName("MB")->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScanCachedAfterEditAtStart)
    ->ArgNames({"MB", "caretAtEdit"})
    ->Args({100, 0})
    ->Args({100, 1})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScanFromStartAfterEdit)->ArgName("MB")->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanLiteralAfterEdit)->ArgName("MB")->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lumbrel
