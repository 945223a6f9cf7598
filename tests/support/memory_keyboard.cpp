// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/memory_keyboard.h"

#include <stdexcept>

namespace lumbrel::test {

void MemoryKeyboard::Press(const Key& key) {
  if (key.command != Key::Command::None) {
    RunCommand(m_surface, key.command);
    return;
  }
  if (key.mouse != Key::Mouse::None) {
    m_handler.HidePopup();  // a click hides the popup, as in the control
    if (key.mouse == Key::Mouse::DoubleClick) m_surface.SelectWordAt(key.at);
    else m_surface.SetSel(key.at, key.to);
    return;
  }
  if (key.virtualKey != 0) Deliver({KeyMessage::KeyDown, key.virtualKey});
  if (key.character >= 0) Deliver({KeyMessage::Char, key.character});
  DeliverPosted();
}

void MemoryKeyboard::DeliverPosted() {
  // A handler that keeps posting would hang the test run instead of failing it.
  constexpr int kRunaway = 10000;
  int delivered = 0;
  for (std::deque<int> posted = m_surface.TakePosted(); !posted.empty();
       posted = m_surface.TakePosted()) {
    for (int code : posted) {
      if (++delivered > kRunaway) throw std::runtime_error("characters keep being posted");
      Deliver({KeyMessage::Char, code});
    }
  }
}

void MemoryKeyboard::Deliver(KeyMessage m) {
  m_processing.push_back(m);
  m_surface.SetCurrentMessage(m);
  if (m.kind == KeyMessage::KeyDown)
    m_handler.OnKeyDown(m.code);
  else
    m_handler.OnChar(m.code);
  m_processing.pop_back();
  // Back in an interrupted message, DefaultKey handles that one again.
  if (!m_processing.empty()) m_surface.SetCurrentMessage(m_processing.back());
}

MemoryKeystrokeRig::MemoryKeystrokeRig(const std::string& wordListDir)
    : popup(wordListDir, [this](const std::string& m) { surface.ShowMessage(m); }),
      handler(surface, popup, colors),
      keyboard(surface, handler) {}

}  // namespace lumbrel::test
