// SPDX-License-Identifier: GPL-3.0-or-later
// A document window's own menu and keys, the platform's window commands:
// restore, move, size, minimise, maximise, close (Ctrl+F4) and next window
// (Ctrl+F6), with Shift+Ctrl+F6 for the previous window. Each command's
// prompt is string 0xEF00 + (command - 0xF000) / 16. No Qt here.
#pragma once

#include <span>
#include <string_view>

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

}  // namespace lumbrel
