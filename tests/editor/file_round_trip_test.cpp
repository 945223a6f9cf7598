// SPDX-License-Identifier: GPL-3.0-or-later
// Random files through LoadText and SaveText on the in-memory surface: the
// bytes saved are what the line rules alone predict (support/random_file),
// and a file already in CR LF form comes back byte for byte.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "editor/html_text_file.h"
#include "editor/memory_surface.h"
#include "support/memory_archive.h"
#include "support/random_file.h"

namespace lumbrel {
namespace {

using test::LineEnds;
using test::MemoryArchive;

std::string LoadAndSave(const std::string& file, MemorySurface& surface) {
  MemoryArchive in = MemoryArchive::ForLoading(file);
  if (LoadText(surface, in) != LoadResult::Loaded) return "<not loaded>";
  MemoryArchive out = MemoryArchive::ForStoring();
  SaveText(surface, out);
  return out.Bytes();
}

TEST(FileRoundTrip, RandomFilesSaveAsTheLineRulesSay) {
  std::mt19937 rng(20240605);
  for (int i = 0; i < 4000; ++i) {
    const LineEnds ends = i % 2 ? LineEnds::CrLf : LineEnds::Mixed;
    const std::string file = test::RandomFile(rng, ends, i % 400 == 399);
    const std::string expected = test::ExpectedAfterRoundTrip(file);
    SCOPED_TRACE("file " + std::to_string(i) + ", " + std::to_string(file.size()) + " bytes");
    if (ends == LineEnds::CrLf) {
      ASSERT_EQ(expected, file) << "the generator's CR LF files";
    }

    MemorySurface surface("earlier text");
    surface.SetModify(true);
    ASSERT_EQ(LoadAndSave(file, surface), expected);
    ASSERT_EQ(surface.GetText(), expected) << "the text is what is saved";
    ASSERT_FALSE(surface.GetModify());

    // What was saved is in the program's own form: it comes back unchanged.
    MemorySurface again;
    ASSERT_EQ(LoadAndSave(expected, again), expected);
  }
}

}  // namespace
}  // namespace lumbrel
