// SPDX-License-Identifier: GPL-3.0-or-later
// Random word-list files: long lines, NULs, CRs without LF, lines without a
// TAB or with a TAB at the end. The reader must split them exactly as the
// format says, and the completion list must take whatever comes without
// reading or writing out of bounds (the sanitizer build runs this too).
#include <gtest/gtest.h>

#include <random>

#include "assist/completion_list.h"
#include "assist/word_lists.h"
#include "support/temp_dir.h"

namespace lumbrel::test {
namespace {

// The splitting steps, as a reader with a terminating NUL walks them.
WordList SplitLiterally(std::string bytes) {
  WordList out;
  const std::size_t end = bytes.size();  // index of the terminating NUL
  bytes.push_back('\0');
  std::size_t i = 0;
  while (i <= end && bytes[i] != '\0') {
    std::size_t j = i;
    while (bytes[j] != '\r' && bytes[j] != '\0') ++j;
    out.push_back(bytes.substr(i, j - i));
    if (bytes[j] == '\0') break;
    i = j + 2;
  }
  return out;
}

std::string RandomFile(std::mt19937_64& rng) {
  static const char alphabet[] = {'A', 'B', 'a', 'z', '#', '*', '\t', '\r', '\n', '\0', ' ', '-', '!'};
  std::string s;
  const int pieces = static_cast<int>(rng() % 40);
  for (int p = 0; p < pieces; ++p) {
    switch (rng() % 6) {
      case 0:  // a line far longer than the old 99-byte limit
        s.append(100 + rng() % 400, static_cast<char>('A' + rng() % 26));
        break;
      case 1:
        s += "\r\n";
        break;
      case 2:
        s += static_cast<char>(0x80 + rng() % 0x80);  // a byte of some multibyte text
        break;
      default:
        s += alphabet[rng() % sizeof alphabet];
    }
  }
  return s;
}

TEST(WordListFuzz, RandomFilesSplitExactlyAndNeverBreakTheList) {
  TempDir dir;
  ScopedCurrentDir cwd(dir.Path());
  std::mt19937_64 rng(20261220);
  for (int round = 0; round < 2000; ++round) {
    const std::string tags = RandomFile(rng), params = RandomFile(rng);
    ASSERT_EQ(SplitWordList(tags), SplitLiterally(tags)) << "round " << round;
    dir.Write("tag.dat", tags);
    dir.Write("param.dat", params);

    std::vector<std::string> messages;
    CCompletionListDlg dlg(dir.Prefix(), [&](const std::string& m) { messages.push_back(m); });
    ASSERT_TRUE(messages.empty());
    ASSERT_EQ(dlg.ParamList(), SplitLiterally(params));

    dlg.FillTags();
    ASSERT_EQ(dlg.GetCount(), static_cast<int>(dlg.TagList().size()));
    dlg.SelectByPrefix(std::string(1, static_cast<char>('A' + rng() % 3)));
    (void)dlg.GetSelectedName();
    dlg.FillAttributes();
    for (int row = -1; row <= dlg.GetCount(); ++row) {
      const ValueKind k = dlg.GetValueKind(row);
      ASSERT_TRUE(k == VK_PLAIN || k == VK_FILES || k == VK_COLOR);
      if (k == VK_FILES) dlg.FillAttributes();  // the kind filled the file list
    }
    dlg.MoveSelectionDown();
    dlg.MoveSelectionUp();
    (void)dlg.GetSelectedName();
    dlg.Hide();
    ASSERT_EQ(dlg.GetCount(), 0);
  }
}

}  // namespace
}  // namespace lumbrel::test
