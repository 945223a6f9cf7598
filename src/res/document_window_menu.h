// SPDX-License-Identifier: GPL-3.0-or-later
// A document window's own menu and keys, the platform's window commands:
// restore, move, size, minimise, maximise, close (Ctrl+F4) and next window
// (Ctrl+F6), with Shift+Ctrl+F6 for the previous window. Each command's
// prompt is string 0xEF00 + (command - 0xF000) / 16. And the Window menu's
// list of the document windows. No Qt here.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "res/command_table.h"

namespace lumbrel {

enum WindowCommand : int {
  SC_SIZE = 0xF000,
  SC_MOVE = 0xF010,
  SC_MINIMIZE = 0xF020,
  SC_MAXIMIZE = 0xF030,
  SC_NEXTWINDOW = 0xF040,
  SC_PREVWINDOW = 0xF050,
  SC_CLOSE = 0xF060,
  SC_RESTORE = 0xF120,
};

// The id of the string holding a window command's prompt.
constexpr int WindowCommandPrompt(int command) { return 0xEF00 + ((command - SC_SIZE) >> 4); }

struct WindowMenuItem {
  int command;            // 0: a separator
  std::string_view text;  // with "&" access key and "\t" key hint
};
std::span<const WindowMenuItem> DocumentWindowMenu();

// The keys every document window answers, whichever control has the focus.
std::span<const Accelerator> DocumentWindowKeys();

// The Window menu lists this many document windows, numbered 1 to 9 as
// their access keys; with more open, one entry after them opens a list of
// them all.
inline constexpr int kWindowMenuListed = 9;

// Which windows the Window menu lists, as indexes in the order they were
// opened: the first nine; when the active one is past them, the first eight
// and the active one, so the active window is always there to be marked.
// `active` is -1 when none is.
std::vector<int> WindowMenuWindows(int count, int active);

// A numbered entry of a menu's list (windows, recent files): "&n text",
// the number its access key, the text's own "&" shown as they are.
std::string NumberedEntryText(int number, std::string_view text);

}  // namespace lumbrel
