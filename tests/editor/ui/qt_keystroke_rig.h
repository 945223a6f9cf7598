// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt text control with a real keyboard and dialogs answered as a user
// would, as one KeystrokeFixture: the keystroke tables run on it as they do
// on the in-memory surface.
#pragma once

#include <QTest>

#include "editor/ui/dialog_answerer.h"
#include "editor/ui/html_edit.h"
#include "editor/ui/qt_keyboard.h"
#include "support/keystroke_cases.h"

namespace lumbrel::test {

class QtKeystrokeRig : public KeystrokeFixture {
 public:
  explicit QtKeystrokeRig(const std::string& wordListDir = TestWordListDir())
      : edit(nullptr, wordListDir), keyboard(edit) {
    // Set up as the view sets up its control.
    edit.SetDefaultFormat("ＭＳ ゴシック", 240, 0);
    edit.SetTextLimit(kTextLimit);
    edit.HideSelection(false, true);
    edit.resize(640, 480);
    edit.show();
    edit.activateWindow();
    edit.setFocus();
    (void)QTest::qWaitForWindowExposed(&edit);
  }

  CEditSurface& Surface() override { return edit; }
  CCompletionListDlg& Popup() override { return edit.popup(); }
  PopupMode Mode() const override { return edit.popupMode(); }
  KeyboardDriver& Keyboard() override { return keyboard; }
  std::vector<std::string> Messages() const override { return dialogs.Texts(); }
  void ClearMessages() override { dialogs.boxes.clear(); }
  void AnswerColorDialogs(const std::vector<std::optional<COLORREF>>& answers) override {
    dialogs.QueueColours(answers);
  }
  int ColorDialogsShown() const override { return dialogs.colourDialogs; }

  DialogAnswerer dialogs;
  CHtmlEdit edit;
  QtKeyboard keyboard;
};

}  // namespace lumbrel::test
