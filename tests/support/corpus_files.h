// SPDX-License-Identifier: GPL-3.0-or-later
// The shared HTML corpus (LUMBREL_CORPUS_DIR): its files, and large texts
// made from them the way the corpus's make_big_html.py makes them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace lumbrel::test {

struct CorpusFile {
  std::string name;
  std::string bytes;
};

// Every .html/.htm file of the corpus, in sorted name order, bytes unchanged.
std::vector<CorpusFile> LoadCorpus();

// At most `bytes` bytes of whole corpus files taken again and again in name
// order (derived_* left out), line ends made LF or CR LF, ending at a line
// end. Deterministic: the same corpus gives the same text.
std::string MakeBigHtml(std::size_t bytes, bool crlf = false);

}  // namespace lumbrel::test
