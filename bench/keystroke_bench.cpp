// One letter typed inside a tag at the end of a large text: what a keystroke
// costs deep in a document, where every step asks the scanner about the
// whole text before the caret. Reports the median time per keystroke.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "assist/tag_scanner.h"
#include "editor/memory_surface.h"
#include "support/keystroke_cases.h"
#include "support/memory_keyboard.h"

namespace lumbrel::test {
namespace {

namespace fs = std::filesystem;

// The corpus's HTML files in name order, repeated until `bytes` are reached.
std::string CorpusText(std::size_t bytes) {
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(LUMBREL_CORPUS_DIR)) {
    const std::string name = e.path().filename().string();
    if (e.is_regular_file() && e.path().extension() == ".html" && name.rfind("derived_", 0) != 0)
      files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  if (files.empty()) throw std::runtime_error("no HTML files in " LUMBREL_CORPUS_DIR);
  std::vector<std::string> contents;
  for (const fs::path& f : files) {
    std::ifstream in(f, std::ios::binary);
    contents.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::string text;
  text.reserve(bytes + 1024);
  while (text.size() < bytes)
    for (const std::string& c : contents) {
      if (text.size() >= bytes) break;
      text += c;
    }
  return text;
}

void BM_LetterInTagAtEnd(benchmark::State& state) {
  MemoryKeystrokeRig rig;
  std::string text = CorpusText(static_cast<std::size_t>(state.range(0)) << 20);
  text += "<a hre";
  rig.surface.SetTextLimit(static_cast<Position>(text.size() + 4096));
  rig.surface.SetText(text);
  const auto end = static_cast<Position>(text.size());
  rig.surface.SetSel(end, end);
  if (ScanTagContext(text, end) != TC_TAG) {
    state.SkipWithError("the text does not end inside a tag");
    return;
  }
  text = std::string();

  auto typeF = [&] {
    rig.surface.SetCurrentMessage({KeyMessage::Char, 'f'});
    rig.handler.OnChar('f');
  };
  auto removeF = [&] {
    rig.surface.SetSel(end, end + 1);
    rig.surface.ReplaceSel("", false);
  };
  typeF();  // the first scan of a text is not a keystroke's cost
  if (rig.surface.TextView().substr(end) != "f" || rig.surface.GetStyleAt(end) != STYLE_TAG) {
    state.SkipWithError("the letter was not typed in the tag style");
    return;
  }
  removeF();

  std::vector<double> seconds;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    typeF();
    const auto t1 = std::chrono::steady_clock::now();
    const double s = std::chrono::duration<double>(t1 - t0).count();
    state.SetIterationTime(s);
    seconds.push_back(s);
    removeF();
  }
  std::nth_element(seconds.begin(), seconds.begin() + seconds.size() / 2, seconds.end());
  state.counters["median_us"] = seconds[seconds.size() / 2] * 1e6;
  state.counters["text_MB"] = static_cast<double>(end) / (1 << 20);
}

BENCHMARK(BM_LetterInTagAtEnd)->Arg(10)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lumbrel::test
