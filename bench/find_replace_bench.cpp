// SPDX-License-Identifier: GPL-3.0-or-later
// Replace All of a one-byte text with 100,000 matches in a 10 MB text, and
// the 99 x 99 table inserted into a 10 MB text and recoloured, on the
// in-memory surface.
#include <memory>

#include "editor/memory_surface.h"
#include "support/find_replace_bench_cases.h"

namespace lumbrel {
namespace {

// A fresh surface for each run, as the text control starts from a loaded text.
auto FreshSurface() {
  return [surface = std::unique_ptr<MemorySurface>()](const std::string& text) mutable
             -> CEditSurface& {
    surface = std::make_unique<MemorySurface>(text);
    return *surface;
  };
}

void BM_ReplaceAllOneByte(benchmark::State& state) { test::ReplaceAllOneByte(state, FreshSurface()); }
BENCHMARK(BM_ReplaceAllOneByte)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_ReplaceAllInPage(benchmark::State& state) { test::ReplaceAllInPage(state, FreshSurface()); }
BENCHMARK(BM_ReplaceAllInPage)->Unit(benchmark::kMillisecond);

void BM_Table99x99Recolor(benchmark::State& state) { test::Table99x99Recolor(state, FreshSurface()); }
BENCHMARK(BM_Table99x99Recolor)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lumbrel
