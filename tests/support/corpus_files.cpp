// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/corpus_files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace lumbrel::test {

namespace fs = std::filesystem;

namespace {

// Reads the HTML corpus and builds large texts from it. LoadCorpus collects the files through
// ReadAll and throws when a file cannot be opened or none is found; MakeBigHtml puts those files
// through WithLineEnds and repeats them up to a byte limit.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + p.string());
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string WithLineEnds(const std::string& b, bool crlf) {
  std::string lf;
  lf.reserve(b.size() + 1);
  // Drops a CR only before an LF; a lone CR stays.
  for (std::size_t i = 0; i < b.size(); ++i)
    if (!(b[i] == '\r' && i + 1 < b.size() && b[i + 1] == '\n')) lf += b[i];
  // Makes each file end at a line end, so that joined files do not run together; an empty file
  // becomes one line end.
  if (lf.empty() || lf.back() != '\n') lf += '\n';
  if (!crlf) return lf;
  std::string out;
  out.reserve(lf.size() + lf.size() / 16);
  for (char ch : lf) {
    if (ch == '\n') out += '\r';
    out += ch;
  }
  return out;
}

}  // namespace

std::vector<CorpusFile> LoadCorpus() {
  std::vector<CorpusFile> files;
  for (const auto& e : fs::directory_iterator(LUMBREL_CORPUS_DIR)) {
    const std::string ext = e.path().extension().string();
    if (!e.is_regular_file() || (ext != ".html" && ext != ".htm")) continue;
    files.push_back({e.path().filename().string(), ReadAll(e.path())});
  }
  // Directory order is unspecified, so sorting is what makes the result the same on each run.
  std::sort(files.begin(), files.end(), [](auto& a, auto& b) { return a.name < b.name; });
  if (files.empty()) throw std::runtime_error("no corpus files in " LUMBREL_CORPUS_DIR);
  return files;
}

std::string MakeBigHtml(std::size_t bytes, bool crlf) {
  std::vector<std::string> parts;
  for (auto& f : LoadCorpus())
    if (f.name.rfind("derived_", 0) != 0) parts.push_back(WithLineEnds(f.bytes, crlf));
  const std::string eol = crlf ? "\r\n" : "\n";
  std::string out;
  out.reserve(bytes);
  for (std::size_t i = 0;; ++i) {
    const std::string& b = parts[i % parts.size()];
    if (out.size() + b.size() <= bytes) {
      out += b;
      continue;
    }
    // Fill the rest with the leading whole lines of this file.
    const std::size_t room = bytes - out.size();
    if (room >= eol.size()) {
      // rfind limits where the match starts, so the length of eol comes off first: with room 10
      // and CR LF the match starts at 8 or earlier and ends within the 10 bytes.
      const std::size_t cut = b.rfind(eol, room - eol.size());
      if (cut != std::string::npos) out.append(b, 0, cut + eol.size());
    }
    return out;
  }
}

}  // namespace lumbrel::test
