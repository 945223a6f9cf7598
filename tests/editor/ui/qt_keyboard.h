// SPDX-License-Identifier: GPL-3.0-or-later
// Types keys into a widget as the keyboard does, through Qt Test: a real key
// press and release for every key (the shortcut override first), text that
// is not ASCII as an input method's commit, and then the events the
// handlers posted, delivered before the next key.
#pragma once

#include "support/keyboard_driver.h"

class QWidget;

namespace lumbrel::test {

class QtKeyboard : public KeyboardDriver {
 public:
  explicit QtKeyboard(QWidget& target) : m_target(target) {}
  void Press(const Key& key) override;

 private:
  QWidget& m_target;
};

// Delivers posted events until none are left (or a runaway is caught).
void DeliverPostedEvents();

}  // namespace lumbrel::test
