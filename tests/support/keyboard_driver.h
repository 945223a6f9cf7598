// SPDX-License-Identifier: GPL-3.0-or-later
// Types keys into a text control as a keyboard does: the key-down, then the
// character the key makes (if any), then whatever the handlers posted. The
// same tables run against the in-memory surface and the Qt text control.
#pragma once

#include <string>
#include <vector>

namespace lumbrel {
class CEditSurface;
}

namespace lumbrel::test {

struct Key {
  int virtualKey = 0;  // key-down code; 0 for text that arrives as a character only
  int character = -1;  // the character the key makes; -1 for none
  // Instead of a key, the left mouse button: pressed on byte position at and
  // released on to; a double-click presses twice on at.
  enum class Mouse { None, Click, DoubleClick, Drag } mouse = Mouse::None;
  int at = 0;
  int to = 0;
  // Instead of a key, an Edit menu command the view gives the control.
  enum class Command { None, Copy, Cut, Paste, Undo } command = Command::None;
};

// Parses a key script: plain UTF-8 text types its characters; names in braces
// stand for keys: {Enter} {BS} {Del} {Esc} {Left} {Right} {Up} {Down} {Home}
// {End} {Tab} {Space}; "{{" is a literal "{". The mouse: {Click P} and
// {DoubleClick P} on byte position P, {Drag P Q} from P to Q. The Edit
// menu's commands: {Copy} {Cut} {Paste} {Undo}.
std::vector<Key> ParseKeys(const std::string& script);

// Gives a surface an Edit menu command, as the view does.
void RunCommand(CEditSurface& surface, Key::Command command);

class KeyboardDriver {
 public:
  virtual ~KeyboardDriver() = default;
  virtual void Press(const Key& key) = 0;
  void Type(const std::string& script) {
    for (const Key& k : ParseKeys(script)) Press(k);
  }
};

}  // namespace lumbrel::test
