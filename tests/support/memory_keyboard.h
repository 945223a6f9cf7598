// SPDX-License-Identifier: GPL-3.0-or-later
// A keyboard for the in-memory surface: each key's key-down, then its
// character, reach the keystroke handler as CHtmlEdit passes them, and the
// characters the handlers post follow, as the message loop delivers them.
// MemoryKeystrokeRig bundles a surface, its popup, a colour picker, the
// handler and the keyboard, as one KeystrokeFixture.
#pragma once

#include <string>
#include <vector>

#include "assist/completion_list.h"
#include "assist/keystroke_handler.h"
#include "editor/memory_surface.h"
#include "support/fake_color_picker.h"
#include "support/keyboard_driver.h"
#include "support/keystroke_cases.h"

namespace lumbrel::test {

class MemoryKeyboard : public KeyboardDriver {
 public:
  MemoryKeyboard(MemorySurface& surface, KeystrokeHandler& handler)
      : m_surface(surface), m_handler(handler) {}

  void Press(const Key& key) override;
  // Delivers posted characters until none remain. Also callable from inside
  // a message box or dialog, as a nested message loop would.
  void DeliverPosted();

 private:
  void Deliver(KeyMessage m);

  MemorySurface& m_surface;
  KeystrokeHandler& m_handler;
  std::vector<KeyMessage> m_processing;  // nested deliveries, innermost last
};

class MemoryKeystrokeRig : public KeystrokeFixture {
 public:
  explicit MemoryKeystrokeRig(const std::string& wordListDir = TestWordListDir());

  CEditSurface& Surface() override { return surface; }
  CCompletionListDlg& Popup() override { return popup; }
  PopupMode Mode() const override { return handler.popupMode(); }
  KeyboardDriver& Keyboard() override { return keyboard; }
  std::vector<std::string> Messages() const override { return surface.messages; }
  void ClearMessages() override { surface.messages.clear(); }
  void AnswerColorDialogs(const std::vector<std::optional<COLORREF>>& answers) override {
    colors.Answer(answers);
  }
  int ColorDialogsShown() const override { return colors.picks; }

  MemorySurface surface;
  CCompletionListDlg popup;
  FakeColorPicker colors;
  KeystrokeHandler handler;
  MemoryKeyboard keyboard;
};

}  // namespace lumbrel::test
