// SPDX-License-Identifier: GPL-3.0-or-later
// Which names on the command line are files still to be made.
#include "file/new_file_name.h"

#include <filesystem>
#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace lumbrel::test {
namespace {

TEST(NewFileName, OnlyANameWithNothingThereInAnExistingFolder) {
  TempDir dir;
  dir.Write("page.html", "x");
  std::filesystem::create_directory(dir.Path() / "sub");
  std::filesystem::create_symlink(dir.Path() / "gone.html", dir.Path() / "dangling.html");
  dir.Write("plain", "");
  const struct {
    const char* name;
    bool isNew;
  } cases[] = {
      {"new.html", true},
      {"sub/new.html", true},
      {"新しい ﾌｧｲﾙ.html", true},
      {"page.html", false},           // there: opened as it is
      {"sub", false},                 // a folder
      {"dangling.html", false},       // a link to nothing is not nothing
      {"missing/new.html", false},    // no folder to make it in
      {"plain/new.html", false},      // a file where the folder should be
      {"new/", false},
  };
  for (const auto& c : cases) EXPECT_EQ(NamesNewFile(dir.Prefix() + c.name), c.isNew) << c.name;
  EXPECT_FALSE(NamesNewFile(""));
}

}  // namespace
}  // namespace lumbrel::test
