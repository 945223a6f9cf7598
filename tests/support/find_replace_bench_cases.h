// SPDX-License-Identifier: GPL-3.0-or-later
// The find/replace and table benchmarks' bodies, run on any surface: Replace
// All of a one-byte text with 100,000 matches in a 10 MB text (the
// replacement as long as the state's argument) and of an attribute in a 10 MB
// page, and the 99 x 99 table
// inserted into the middle of a 10 MB text and recoloured. `load(text)`
// gives the surface holding that text.
#pragma once

#include <benchmark/benchmark.h>

#include <string>

#include "editor/edit_surface.h"
#include "find/find_replace.h"
#include "insert/link_table.h"
#include "support/bench_texts.h"
#include "support/corpus_files.h"

namespace lumbrel::test {

inline constexpr std::size_t kBenchTextBytes = 10'000'000;
inline constexpr int kBenchMatches = 100'000;

template <class Load>
void ReplaceAllOneByte(benchmark::State& state, Load load) {
  const std::string text = TextWithMatches(kBenchTextBytes, kBenchMatches, '#');
  const std::string with(static_cast<std::size_t>(state.range(0)), '$');
  for (auto _ : state) {
    state.PauseTiming();
    CEditSurface& s = load(text);
    s.SetSel(0, 0);
    state.ResumeTiming();
    ReplaceAll(s, "#", with, FR_MATCHCASE);
    state.PauseTiming();
    if (s.GetTextLength() != static_cast<Position>(text.size() + kBenchMatches * (with.size() - 1)))
      state.SkipWithError("wrong replacement count");
    state.ResumeTiming();
  }
}

// Replace All of `class="` in a 10 MB page made from the corpus (about
// 100,000 matches), case ignored as the dialog's default is.
template <class Load>
void ReplaceAllInPage(benchmark::State& state, Load load) {
  const std::string text = MakeBigHtml(kBenchTextBytes);
  const std::string what = "class=\"", with = "class=\"x ";
  std::size_t matches = 0;
  for (std::size_t i = text.find(what); i != std::string::npos; i = text.find(what, i + 1)) ++matches;
  for (auto _ : state) {
    state.PauseTiming();
    CEditSurface& s = load(text);
    s.SetSel(0, 0);
    state.ResumeTiming();
    ReplaceAll(s, what, with, 0);
    state.PauseTiming();
    if (s.GetTextLength() != static_cast<Position>(text.size() + matches * (with.size() - what.size())))
      state.SkipWithError("wrong replacement count");
    state.ResumeTiming();
  }
  state.counters["matches"] = static_cast<double>(matches);
}

template <class Load>
void Table99x99Recolor(benchmark::State& state, Load load) {
  const std::string text = TextWithMatches(kBenchTextBytes, kBenchMatches, '#');
  for (auto _ : state) {
    state.PauseTiming();
    CEditSurface& s = load(text);
    s.SetSel(static_cast<Position>(text.size() / 2), static_cast<Position>(text.size() / 2));
    state.ResumeTiming();
    InsertTableTemplate(s, 99, 99);
    state.PauseTiming();
    if (s.GetTextLength() != static_cast<Position>(text.size() + 118720)) state.SkipWithError("wrong size");
    state.ResumeTiming();
  }
}

}  // namespace lumbrel::test
