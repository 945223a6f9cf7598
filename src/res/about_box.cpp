// SPDX-License-Identifier: GPL-3.0-or-later
#include "res/about_box.h"

namespace lumbrel {

namespace {

// Holds the about box as constant data and returns a reference to it that stays valid throughout
// the run, as its item span points at a static array.
constexpr DialogItem kAboutItems[] = {
    {DialogItemKind::Icon, -1, "128", {11, 17, 20, 21}},
    {DialogItemKind::Static, -1, "Lumbrel Version 1.0", {40, 10, 119, 8}},
    {DialogItemKind::DefaultButton, IDOK, "OK", {178, 7, 50, 14}},
};

constexpr DialogTemplate kAbout{"Lumbrelのﾊﾞｰｼﾞｮﾝ情報", "ＭＳ Ｐゴシック", 9, {0, 0, 235, 69}, kAboutItems};

}  // namespace

const DialogTemplate& AboutBoxTemplate() { return kAbout; }

}  // namespace lumbrel
