// SPDX-License-Identifier: GPL-3.0-or-later
// A key typed at the end of a large text: what a keystroke costs deep in a
// document, where every step asks the scanner about the text before the
// caret. Inside a tag near the end, inside a tag opened at the start and
// never closed, and inside a comment opened at the start and never closed.
// Reports the median time per keystroke.
#include <benchmark/benchmark.h>

#include <time.h>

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

double ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double Median(std::vector<double> v) {
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

// Times `code` typed at the end of `text` (which must leave it in `style`),
// the typed byte removed again between keys.
void TypeAtEnd(benchmark::State& state, std::string text, int code, const CharStyle& style) {
  MemoryKeystrokeRig rig;
  rig.surface.onMessage = [](const std::string&) {};
  rig.surface.SetTextLimit(static_cast<Position>(text.size() + 4096));
  rig.surface.SetText(text);
  const auto end = static_cast<Position>(text.size());
  rig.surface.SetSel(end, end);
  text = std::string();

  auto type = [&] {
    rig.surface.SetCurrentMessage({KeyMessage::Char, code});
    rig.handler.OnChar(code);
  };
  auto remove = [&] {
    rig.surface.SetSel(end, rig.surface.GetTextLength());
    rig.surface.ReplaceSel("", false);
    rig.surface.SetSel(end, end);
  };
  type();  // the first scan of a text is not a keystroke's cost
  if (rig.surface.TextView().substr(end) != std::string(1, static_cast<char>(code)) ||
      rig.surface.GetStyleAt(end) != style || !rig.surface.messages.empty()) {
    state.SkipWithError("the key was not typed in the expected style, or a message was shown");
    return;
  }
  remove();

  // CPU time too: on a shared machine the wall clock also counts waiting.
  std::vector<double> seconds, cpuSeconds;
  for (auto _ : state) {
    const double c0 = ThreadCpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    type();
    const auto t1 = std::chrono::steady_clock::now();
    cpuSeconds.push_back(ThreadCpuSeconds() - c0);
    const double s = std::chrono::duration<double>(t1 - t0).count();
    state.SetIterationTime(s);
    seconds.push_back(s);
    remove();
  }
  state.counters["median_us"] = Median(seconds) * 1e6;
  state.counters["median_cpu_us"] = Median(cpuSeconds) * 1e6;
  state.counters["text_MB"] = static_cast<double>(end) / (1 << 20);
}

std::string MegabytesOfCorpus(const benchmark::State& state) {
  return CorpusText(static_cast<std::size_t>(state.range(0)) << 20);
}

// The corpus with every "<", ">" and quote made a space: text that neither
// closes a tag or comment opened before it nor opens one.
std::string NeutralCorpus(const benchmark::State& state) {
  std::string t = MegabytesOfCorpus(state);
  std::replace_if(t.begin(), t.end(), [](char c) { return c == '<' || c == '>' || c == '"' || c == '\''; }, ' ');
  return t;
}

void BM_LetterInTagAtEnd(benchmark::State& state) {
  TypeAtEnd(state, MegabytesOfCorpus(state) + "<a hre", 'f', STYLE_TAG);
}

// "<a " at the start and no ">" or quote after it: the tag is open all the way.
void BM_LetterInUnclosedTagAtEnd(benchmark::State& state) {
  TypeAtEnd(state, "<a " + NeutralCorpus(state), 'f', STYLE_TAG);
}

// ">" inside a comment opened at the start and never closed.
void BM_CloseBracketInUnclosedCommentAtEnd(benchmark::State& state) {
  TypeAtEnd(state, "<!-- " + NeutralCorpus(state), '>', STYLE_TEXT);
}

BENCHMARK(BM_LetterInTagAtEnd)->Arg(10)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LetterInUnclosedTagAtEnd)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CloseBracketInUnclosedCommentAtEnd)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lumbrel::test
