// SPDX-License-Identifier: GPL-3.0-or-later
// The keystroke tables, typed into the Qt text control with real key events:
// the same text, styles, popup and messages as on the in-memory surface.
#include <gtest/gtest.h>

#include "editor/ui/qt_keystroke_rig.h"

namespace lumbrel::test {
namespace {

class HtmlEditKeystrokeTest : public testing::TestWithParam<KeystrokeCase> {};

TEST_P(HtmlEditKeystrokeTest, TypesAsTheTableSays) {
  QtKeystrokeRig rig;
  RunKeystrokeCase(rig, GetParam(), TestFilesDir());
}

INSTANTIATE_TEST_SUITE_P(Table, HtmlEditKeystrokeTest, testing::ValuesIn(KeystrokeCases()),
                         [](const auto& info) { return std::string(info.param.name); });

class HtmlEditEmptyListKeystrokeTest : public testing::TestWithParam<KeystrokeCase> {};

TEST_P(HtmlEditEmptyListKeystrokeTest, TypesAsTheTableSays) {
  QtKeystrokeRig rig(NoTagsWordListDir());
  RunKeystrokeCase(rig, GetParam(), EmptyFilesDir());
}

INSTANTIATE_TEST_SUITE_P(Table, HtmlEditEmptyListKeystrokeTest,
                         testing::ValuesIn(EmptyListKeystrokeCases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lumbrel::test
