// SPDX-License-Identifier: GPL-3.0-or-later
// The full recolour through the Qt control: the tabled styles, byte for
// byte, the selection as found, and the insertion style the in-memory
// surface ends with.
#include <gtest/gtest.h>

#include <QTest>

#include "assist/recolor.h"
#include "assist/tag_scan_cache.h"
#include "editor/memory_surface.h"
#include "editor/ui/html_edit.h"
#include "support/corpus_files.h"
#include "support/keystroke_cases.h"
#include "support/recolor_cases.h"
#include "support/scanner_forms.h"
#include "support/styled_text.h"

namespace lumbrel::test {
namespace {

class HtmlEditRecolorTest : public testing::TestWithParam<RecolorCase> {};

TEST_P(HtmlEditRecolorTest, GivesTheTabledStyles) {
  const RecolorCase& c = GetParam();
  CHtmlEdit edit(nullptr, TestWordListDir());
  edit.SetText(c.text);
  // Start from styles the recolour must overwrite.
  edit.SetSel(0, -1);
  edit.SetSelectionStyle(CharStyle{0x00123456, true});
  const Position mid = edit.GetTextLength() / 2;
  edit.SetSel(mid, mid);
  const Selection found = edit.GetSel();  // mid may fall inside a CR LF: the caret rests before it
  edit.SetModify(false);
  MemorySurface memory(c.text);
  memory.SetSel(0, -1);
  memory.SetSelectionStyle(CharStyle{0x00123456, true});
  memory.SetSel(mid, mid);

  edit.RecolorAll();
  RecolorAll(memory);

  const std::vector<StyleId> expected = ParseStyleLetters(c.styles);
  EXPECT_EQ(StyledText(edit), StyledText(c.text, expected));
  EXPECT_EQ(edit.GetText(), c.text);
  EXPECT_EQ(edit.GetSel(), found);
  EXPECT_EQ(edit.GetInsertionStyle(), memory.GetInsertionStyle());
  EXPECT_FALSE(edit.GetModify()) << "styling is not a change of the text";
}

INSTANTIATE_TEST_SUITE_P(Table, HtmlEditRecolorTest, testing::ValuesIn(RecolorCases()),
                         [](const auto& info) { return std::string(info.param.name); });

std::size_t Checkpoints(const CHtmlEdit& edit) {
  const auto* cache = edit.FindAttachment<TagScanCache>();
  return cache ? cache->CheckpointCount() : 0;
}

// The open's recolour leaves the keystroke checks' checkpoints until the
// page is painted, then makes them a part at a time, to the end, so the
// first key after a jump still scans little; a question asked in between
// has the answers of the text forms.
TEST(HtmlEditRecolor, CheckpointsFollowThePaint) {
  const std::string text = MakeBigHtml(2 * IdleCheckpoints::kStepBytes + 12345, true);
  CHtmlEdit edit(nullptr, TestWordListDir());
  edit.SetText(text);
  edit.RecolorAll();
  EXPECT_LE(Checkpoints(edit), 1u) << "made before the page was shown";
  EXPECT_TRUE(edit.idleCheckpoints().Pending());
  edit.resize(400, 300);
  edit.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Checkpoints(edit) > 1; }));
  if (edit.idleCheckpoints().Pending()) {
    // Between two parts: a question past them finds its answer anyway.
    const Position far = static_cast<Position>(text.size()) - 7;
    edit.SetSel(far, far);
    EXPECT_EQ(SurfaceFormsDiffer(edit), "");
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return !edit.idleCheckpoints().Pending(); }));
  const auto interval = static_cast<std::size_t>(TagScanCache::kInterval);
  EXPECT_EQ(Checkpoints(edit), (text.size() - 3) / interval + 1);
  for (const Position at : {Position{5}, static_cast<Position>(text.size() / 2)}) {
    edit.SetSel(at, at);
    EXPECT_EQ(SurfaceFormsDiffer(edit), "") << "caret " << at;
  }
}

}  // namespace
}  // namespace lumbrel::test
