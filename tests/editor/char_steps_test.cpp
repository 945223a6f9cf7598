// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/char_steps.h"

#include <gtest/gtest.h>

#include <string>

namespace lumbrel {
namespace {

// Checks how far a caret moves from a byte offset to the next boundary on either side, in UTF-8
// text that may hold invalid bytes. Each StepCase pairs a text and an offset with three expected
// byte counts; the one parameterized test builds a Nearby from the first two and compares
// StepBefore, StepAfter and InsideBy with the rest.
struct StepCase {
  const char* name;
  std::string text;
  Position at;
  // Byte counts, not offsets: a step of 0 means the text ends there, and inside is 0 on a
  // boundary. In FarInsideLongText the character starts at 20 and `at` is 22, so inside is 2 and
  // one byte is left after it.
  Position before, after, inside;
};

const StepCase kCases[] = {
    {"AsciiByte", "ab", 1, 1, 1, 0},
    {"CrLfIsOneStep", "a\r\nb", 3, 2, 1, 0},
    {"InsideCrLf", "a\r\nb", 2, 1, 1, 1},
    {"LoneCrAndLfAreStepsOfTheirOwn", "\r\r\n\n", 1, 1, 2, 0},
    {"ThreeByteCharacter", "a\xE6\x97\xA5", 4, 3, 0, 0},
    {"InsideThreeByteCharacter", "\xE6\x97\xA5", 2, 1, 1, 2},
    {"FourByteCharacter", "\xF0\x9F\x98\x80", 0, 0, 4, 0},
    {"LoneTrailBytesOneAtATime", "<\x81\x82", 2, 1, 1, 0},
    {"OverlongFourBytesAreBytes", "\xF0\x8B\x81\x82", 4, 1, 0, 0},
    {"OverlongThreeBytesAreBytes", "\xE0\x80\x80", 1, 1, 1, 0},
    {"SurrogateIsBytes", "\xED\xA0\x80", 2, 1, 1, 0},
    {"BeyondLastCodePointIsBytes", "\xF4\x90\x80\x80", 0, 0, 1, 0},
    {"C0LeadIsAByte", "\xC0\x80", 0, 0, 1, 0},
    {"TruncatedCharacterIsBytes", "\xE6\x97", 2, 1, 0, 0},
    {"NoncharacterFFFEIsBytes", "\xEF\xBF\xBE", 2, 1, 1, 0},
    {"NoncharacterFDD0IsBytes", "\xEF\xB7\x90", 1, 1, 1, 0},
    {"PlaneNoncharacterIsBytes", "\xF0\x9F\xBF\xBF", 1, 1, 1, 0},
    {"CharacterFollowingInvalidByte", "\x82\xE6\x97\xA5", 1, 1, 3, 0},
    {"FarInsideLongText", std::string(20, 'x') + "\xE6\x97\xA5" + std::string(20, 'y'), 22, 1, 1, 2},
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class CharSteps : public testing::TestWithParam<StepCase> {};

TEST_P(CharSteps, StepAndRestAsTheControlDoes) {
  const StepCase& c = GetParam();
  const Nearby n = Nearby::Of(c.text, c.at);
  EXPECT_EQ(StepBefore(n), c.before);
  EXPECT_EQ(StepAfter(n), c.after);
  EXPECT_EQ(InsideBy(n), c.inside);
}

INSTANTIATE_TEST_SUITE_P(Bytes, CharSteps, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lumbrel
