// Replace All of a one-byte text with 100,000 matches in a 10 MB text, and
// the 99 x 99 table inserted into a 10 MB text and recoloured, on the
// in-memory surface.
#include <benchmark/benchmark.h>

#include <string>

#include "editor/memory_surface.h"
#include "find/find_replace.h"
#include "support/bench_texts.h"
#include "insert/link_table.h"

namespace lumbrel {
namespace {

constexpr std::size_t kTextBytes = 10'000'000;
constexpr int kMatches = 100'000;


void BM_ReplaceAllOneByte(benchmark::State& state) {
  const std::string text = test::TextWithMatches(kTextBytes, kMatches, '#');
  const std::string with(static_cast<std::size_t>(state.range(0)), '$');
  for (auto _ : state) {
    state.PauseTiming();
    MemorySurface s(text);
    state.ResumeTiming();
    ReplaceAll(s, "#", with, FR_MATCHCASE);
    state.PauseTiming();
    if (s.GetTextLength() != static_cast<Position>(text.size() + kMatches * (with.size() - 1)))
      state.SkipWithError("wrong replacement count");
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ReplaceAllOneByte)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_Table99x99Recolor(benchmark::State& state) {
  const std::string text = test::TextWithMatches(kTextBytes, kMatches, '#');
  for (auto _ : state) {
    state.PauseTiming();
    MemorySurface s(text);
    s.SetSel(static_cast<Position>(text.size() / 2), static_cast<Position>(text.size() / 2));
    state.ResumeTiming();
    InsertTableTemplate(s, 99, 99);
    state.PauseTiming();
    if (s.GetTextLength() != static_cast<Position>(text.size() + 118720)) state.SkipWithError("wrong size");
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Table99x99Recolor)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lumbrel
