// SPDX-License-Identifier: GPL-3.0-or-later
// The full recolour on the in-memory surface over each corpus file and over
// 1, 10 and 100 MB made from the corpus; the styles alone into a kept
// buffer, by the vector and the scalar path; and the literal five passes on
// the smaller files for comparison (they are quadratic in the quotes). Two
// floors for the styles: clearing a buffer as long as the text, and finding
// the four bytes sixteen at a time with nothing done at them.
#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "assist/recolor.h"
#include "editor/memory_surface.h"
#include "support/corpus_files.h"
#include "support/recolor_reference.h"

namespace lumbrel {
namespace {

// Files at most this long also get the literal passes.
constexpr std::size_t kLiteralMaxBytes = 150'000;

const std::string& BigText(std::size_t megabytes) {
  static std::map<std::size_t, std::string> texts;
  auto& t = texts[megabytes];
  if (t.empty()) t = test::MakeBigHtml(megabytes * 1'000'000);
  return t;
}

void RunRecolorAll(benchmark::State& state, const std::string& text) {
  MemorySurface s(text);
  s.SetSel(static_cast<Position>(text.size() / 2), static_cast<Position>(text.size() / 2));
  for (auto _ : state) {
    RecolorAll(s);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// Into one buffer kept between runs, as a caller that keeps its buffer does.
template <void (*Compute)(std::string_view, std::vector<StyleId>&)>
void RunCompute(benchmark::State& state, const std::string& text) {
  std::vector<StyleId> styles;
  for (auto _ : state) {
    Compute(text, styles);
    benchmark::DoNotOptimize(styles.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void RunClearFloor(benchmark::State& state, const std::string& text) {
  std::vector<char> styles(text.size());
  for (auto _ : state) {
    std::memset(styles.data(), 0, styles.size());
    benchmark::DoNotOptimize(styles.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

#if defined(__SSE2__)
void RunScanFloor(benchmark::State& state, const std::string& text) {
  const __m128i lt = _mm_set1_epi8('<'), gt = _mm_set1_epi8('>');
  const __m128i dq = _mm_set1_epi8('"'), sq = _mm_set1_epi8('\'');
  for (auto _ : state) {
    unsigned any = 0;
    for (std::size_t i = 0; i + 16 <= text.size(); i += 16) {
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
      any |= static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(b, lt), _mm_cmpeq_epi8(b, gt)),
                                                                   _mm_or_si128(_mm_cmpeq_epi8(b, dq), _mm_cmpeq_epi8(b, sq)))));
      benchmark::DoNotOptimize(any);
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
#endif

void RunLiteral(benchmark::State& state, const std::string& text) {
  MemorySurface s(text);
  for (auto _ : state) {
    test::RecolorAllLiteral(s);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

const int kRegistered = [] {
  static const std::vector<test::CorpusFile> corpus = test::LoadCorpus();
  for (const auto& f : corpus) {
    benchmark::RegisterBenchmark(("RecolorAll/" + f.name).c_str(),
                                 [&f](benchmark::State& st) { RunRecolorAll(st, f.bytes); })
        ->Unit(benchmark::kMillisecond);
    if (f.bytes.size() <= kLiteralMaxBytes)
      benchmark::RegisterBenchmark(("RecolorAllLiteral/" + f.name).c_str(),
                                   [&f](benchmark::State& st) { RunLiteral(st, f.bytes); })
          ->Unit(benchmark::kMillisecond);
  }
  for (std::size_t mb : {1, 10, 100}) {
    const std::string name = std::to_string(mb) + "MB";
    benchmark::RegisterBenchmark(("RecolorAll/" + name).c_str(),
                                 [mb](benchmark::State& st) { RunRecolorAll(st, BigText(mb)); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("ComputeRecolorStyles/" + name).c_str(),
                                 [mb](benchmark::State& st) {
                                   RunCompute<static_cast<void (*)(std::string_view, std::vector<StyleId>&)>(
                                       ComputeRecolorStyles)>(st, BigText(mb));
                                 })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("ComputeRecolorStylesScalar/" + name).c_str(),
                                 [mb](benchmark::State& st) {
                                   RunCompute<ComputeRecolorStylesScalar>(st, BigText(mb));
                                 })
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("FloorClear/100MB", [](benchmark::State& st) { RunClearFloor(st, BigText(100)); })
      ->Unit(benchmark::kMillisecond);
#if defined(__SSE2__)
  benchmark::RegisterBenchmark("FloorScan/100MB", [](benchmark::State& st) { RunScanFloor(st, BigText(100)); })
      ->Unit(benchmark::kMillisecond);
#endif
  return 0;
}();

}  // namespace
}  // namespace lumbrel
