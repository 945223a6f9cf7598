// SPDX-License-Identifier: GPL-3.0-or-later
#include "res/document_window_menu.h"

namespace lumbrel {

namespace {

// Supplies the document windows' menu and keys as static tables, and works out which windows the
// Window menu lists and how numbered entries read.
constexpr WindowMenuItem kMenu[] = {
    {SC_RESTORE, "元のｻｲｽﾞに戻す(&R)"},
    {SC_MOVE, "移動(&M)"},
    {SC_SIZE, "ｻｲｽﾞ変更(&S)"},
    {SC_MINIMIZE, "最小化(&N)"},
    {SC_MAXIMIZE, "最大化(&X)"},
    {0, {}},
    {SC_CLOSE, "閉じる(&C)\tCtrl+F4"},
    {0, {}},
    {SC_NEXTWINDOW, "次のｳｨﾝﾄﾞｳ(&T)\tCtrl+F6"},
};

constexpr Accelerator kKeys[] = {
    {kVkF4, kCtrl, SC_CLOSE},
    {kVkF6, kCtrl, SC_NEXTWINDOW},
    {kVkF6, kCtrl | kShift, SC_PREVWINDOW},
};

}  // namespace

std::span<const WindowMenuItem> DocumentWindowMenu() { return kMenu; }

std::vector<int> WindowMenuWindows(int count, int active) {
  std::vector<int> listed;
  for (int i = 0; i < count && i < kWindowMenuListed; ++i) listed.push_back(i);
  // Here count is at least 10, so nine entries exist and back() is valid. With 12 windows and
  // index 10 active, the result is 0 to 7, then 10.
  if (active >= kWindowMenuListed && active < count) listed.back() = active;
  return listed;
}

std::string NumberedEntryText(int number, std::string_view text) {
  std::string entry = "&" + std::to_string(number) + " ";
  for (char c : text) {
    // Doubled, "&" shows as itself: "A&B" as number 2 becomes "&2 A&&B".
    if (c == '&') entry += '&';
    entry += c;
  }
  return entry;
}
std::span<const Accelerator> DocumentWindowKeys() { return kKeys; }

}  // namespace lumbrel
