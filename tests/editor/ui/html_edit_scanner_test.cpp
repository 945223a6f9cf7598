// SPDX-License-Identifier: GPL-3.0-or-later
// The scanner's checkpoints on the Qt control, which tells its changes just
// before it makes them and in two steps for a replacement: random edits
// anywhere, then questions near them and far after them, answered as the
// text forms answer.
#include <gtest/gtest.h>

#include <random>

#include "assist/recolor.h"
#include "assist/tag_scan_cache.h"
#include "editor/ui/html_edit.h"
#include "support/keystroke_cases.h"
#include "support/scanner_forms.h"

namespace lumbrel::test {
namespace {

TEST(HtmlEditScanner, RandomEditsMatchTheTextForms) {
  for (const bool sparse : {false, true}) {
    std::mt19937 rng(23);
    CHtmlEdit edit(nullptr, TestWordListDir());
    constexpr Position K = TagScanCache::kInterval;
    edit.SetText(sparse ? SparseScanText(rng, 12 * K) : RandomScanText(rng, 12 * K));
    RecolorAll(edit);
    EXPECT_EQ(RandomEditsDiffer(edit, 23, 300, sparse), "") << "sparse " << sparse;
  }
}

}  // namespace
}  // namespace lumbrel::test
