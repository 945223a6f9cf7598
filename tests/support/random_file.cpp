// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/random_file.h"

namespace lumbrel::test {

namespace {

// Builds random files line by line and works out separately what a save must make of them.
// RandomFile draws all its choices from the caller's engine, so the same engine state repeats a
// file within one build. ExpectedAfterSave draws nothing: it only splits at LF and joins again
// with the mode's line end, which gives the tests an answer to hold the real load and save
// against.
int Uniform(std::mt19937& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

// One piece of a line: never an LF.
void AppendPiece(std::mt19937& rng, std::string& line) {
  static const char* const kWords[] = {"<P>", "<A HREF=\"x.html\">", "-->", "日本語", "ｶﾅ", "\t", " "};
  // Ten equal draws: 3 and 4 both pick a word, and 5 to 9 make half of all pieces printable ASCII.
  switch (Uniform(rng, 0, 9)) {
    case 0:
      line += '\0';
      break;
    case 1:
      line += '\r';  // a lone CR, or the CR of a CR LF when an LF follows
      break;
    case 2:  // bytes that are no UTF-8: stray continuations, cut sequences
      line += static_cast<char>(Uniform(rng, 0x80, 0xFF));
      break;
    case 3:
    case 4:
      line += kWords[Uniform(rng, 0, 6)];
      break;
    default:
      for (int n = Uniform(rng, 1, 12); n > 0; --n) line += static_cast<char>(Uniform(rng, 0x20, 0x7E));
      break;
  }
}

}  // namespace

std::string RandomFile(std::mt19937& rng, LineEnds ends, bool megabyteLine) {
  // One file in fifty is empty, whatever `ends` and `megabyteLine` ask for.
  if (Uniform(rng, 0, 49) == 0) return {};
  const int lines = Uniform(rng, 1, 30);
  const int bigLine = megabyteLine ? Uniform(rng, 0, lines - 1) : -1;
  std::string file;
  for (int i = 0; i < lines; ++i) {
    std::string line;
    if (i == bigLine) {
      line.assign(1 << 20, 'x');
      for (int k = 0; k < 64; ++k) line[Uniform(rng, 0, (1 << 20) - 1)] = static_cast<char>(Uniform(rng, 0, 255));
      // A random byte may be an LF, which would split the big line; as a CR it stays inside it.
      for (char& c : line)
        if (c == '\n') c = '\r';
    } else {
      for (int n = Uniform(rng, 0, 8); n > 0; --n) AppendPiece(rng, line);
    }
    const bool last = i + 1 == lines;
    // Without the x, a trailing CR would join the LF added below into a CR LF.
    if (ends == LineEnds::Lf && !line.empty() && line.back() == '\r') line += 'x';
    file += line;
    if (ends == LineEnds::CrLf) {
      file += "\r\n";
    } else if (ends == LineEnds::Lf) {
      file += "\n";
    } else if (!(last && Uniform(rng, 0, 2) == 0)) {
      // The last line of a Mixed file gets here two times in three; otherwise it stays without a
      // line end.
      file += Uniform(rng, 0, 1) ? "\n" : "\r\n";
    }
  }
  return file;
}

std::string ExpectedAfterRoundTrip(std::string_view file) { return ExpectedAfterSave(file, LineEndMode::CrLf); }

std::string ExpectedAfterSave(std::string_view file, LineEndMode mode) {
  if (mode == LineEndMode::AsIs) return std::string(file);
  const char* const lineEnd = mode == LineEndMode::Lf ? "\n" : "\r\n";
  std::string out;
  std::size_t start = 0;
  while (start < file.size()) {
    const std::size_t lf = file.find('\n', start);
    std::size_t end = lf == std::string_view::npos ? file.size() : lf;
    const std::size_t next = lf == std::string_view::npos ? file.size() : lf + 1;
    // Only one CR goes: in CrLf mode "a\r\r\n" keeps its first CR and comes out unchanged. The end
    // > start test stops an empty first line from reading before the file.
    if (lf != std::string_view::npos && end > start && file[end - 1] == '\r') --end;
    out += file.substr(start, end - start);
    out += lineEnd;
    start = next;
  }
  return out;
}

}  // namespace lumbrel::test
