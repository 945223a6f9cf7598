// SPDX-License-Identifier: GPL-3.0-or-later
// Encodings on open and save, on 100 MB: deciding and decoding a Shift_JIS
// file (the round-trip check included) and encoding it back, each against
// a 1 s target; beside them the same steps for a plain UTF-8 file, and the
// whole open into a surface for both with the plain byte path it replaced.
#include <benchmark/benchmark.h>

#include <string>

#include "editor/html_text_file.h"
#include "editor/memory_surface.h"
#include "editor/text_archive.h"
#include "file/encoding_converter.h"
#include "file/encoding_detector.h"
#include "support/corpus_files.h"
#include "support/memory_archive.h"

namespace lumbrel {
namespace {

constexpr std::size_t kBytes = 100u << 20;

// The corpus's CP932 page (CR LF, labelled utf-8) again and again.
const std::string& ShiftJis100MB() {
  static const std::string text = [] {
    std::string page;
    for (const test::CorpusFile& f : test::LoadCorpus())
      if (f.name.find("cp932") != std::string::npos) page = f.bytes;
    std::string out;
    out.reserve(kBytes);
    while (out.size() + page.size() <= kBytes) out += page;
    return out;
  }();
  return text;
}

const std::string& Utf8_100MB() {
  static const std::string text = test::MakeBigHtml(kBytes, true);
  return text;
}

const std::string& Of(int which) { return which == 0 ? ShiftJis100MB() : Utf8_100MB(); }

// The file as the open reads it: in pieces.
TextPieces PiecesOf(int which) {
  TextPieces pieces;
  const std::string& file = Of(which);
  for (std::size_t i = 0; i < file.size(); i += 1 << 16) pieces.Append(std::string_view(file).substr(i, 1 << 16));
  return pieces;
}
const char* NameOf(int which) { return which == 0 ? "Shift_JIS" : "UTF-8"; }

void BM_DetectAndDecode(benchmark::State& state) {
  const std::string& file = Of(static_cast<int>(state.range(0)));
  const TextPieces pieces = PiecesOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    DecodedText d = DetectAndDecode(pieces);
    if (d.encoding.IsBytes()) state.SkipWithError("kept as bytes");
    benchmark::DoNotOptimize(d.text.size());
  }
  state.SetLabel(NameOf(static_cast<int>(state.range(0))));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_DetectAndDecode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Encode(benchmark::State& state) {
  DecodedText d = DetectAndDecode(PiecesOf(static_cast<int>(state.range(0))));
  const std::string text = std::move(d.text).Join();
  for (auto _ : state) {
    EncodedText e = Encode(text, d.encoding);
    if (e.unencodable) state.SkipWithError("unencodable");
    benchmark::DoNotOptimize(e.bytes.data());
  }
  state.SetLabel(NameOf(static_cast<int>(state.range(0))));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Encode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

// The whole open into a surface: decided, decoded, split into lines, set.
void BM_OpenIntoSurface(benchmark::State& state) {
  const TextPieces pieces = PiecesOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    MemorySurface surface;
    DecodedText d = DetectAndDecode(pieces);
    TextLoadArchive lines(std::move(d.text));
    if (LoadText(surface, lines) != LoadResult::Loaded) state.SkipWithError("not loaded");
  }
  state.SetLabel(NameOf(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_OpenIntoSurface)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// The byte path alone, as before encodings: lines read and set.
void BM_OpenBytesIntoSurface(benchmark::State& state) {
  const std::string& file = Of(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    MemorySurface surface;
    test::MemoryArchive in = test::MemoryArchive::ForLoading(file);
    if (LoadText(surface, in) != LoadResult::Loaded) state.SkipWithError("not loaded");
  }
  state.SetLabel(NameOf(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_OpenBytesIntoSurface)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace lumbrel

BENCHMARK_MAIN();
