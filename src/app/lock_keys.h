// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard's lock states, for the status bar's indicator panes. Read from
// the X server's keyboard indicators; all off where there is none (offscreen,
// Wayland without X).
#pragma once

namespace lumbrel {

struct LockKeys {
  bool kana = false;
  bool caps = false;
  bool num = false;
  bool scroll = false;
};

LockKeys ReadLockKeys();

}  // namespace lumbrel
