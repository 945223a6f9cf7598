// SPDX-License-Identifier: GPL-3.0-or-later
// The full recolour through the Qt control: the tabled styles, byte for
// byte, the selection as found, and the insertion style the in-memory
// surface ends with.
#include <gtest/gtest.h>

#include "assist/recolor.h"
#include "editor/memory_surface.h"
#include "editor/ui/html_edit.h"
#include "support/keystroke_cases.h"
#include "support/recolor_cases.h"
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

}  // namespace
}  // namespace lumbrel::test
