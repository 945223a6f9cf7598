// SPDX-License-Identifier: GPL-3.0-or-later
// The colour pick over the real colour dialog, answered as a user would.
#include <gtest/gtest.h>

#include <QColorDialog>
#include <QTimer>

#include "editor/ui/dialog_answerer.h"
#include "insert/ui/color_dialog_picker.h"

namespace lumbrel::test {
namespace {

TEST(ColorDialogPicker, OkGivesTheChosenColourRedFirstInTheLowByte) {
  DialogAnswerer dialogs;
  // The answerer must exist before PickColor, which blocks in the dialog; its timer then fires
  // from the dialog's event loop.
  dialogs.QueueColours({RGB(0x12, 0x34, 0xAB)});
  ColorDialogPicker picker;
  // Red 0x12 lands in bits 0 to 7, green 0x34 in 8 to 15 and blue 0xAB in 16 to 23.
  EXPECT_EQ(picker.PickColor(), std::optional<COLORREF>(0x00AB3412));
  EXPECT_EQ(dialogs.colourDialogs, 1);
}

TEST(ColorDialogPicker, CancelGivesNothing) {
  DialogAnswerer dialogs;
  dialogs.QueueColours({std::nullopt});
  ColorDialogPicker picker;
  EXPECT_EQ(picker.PickColor(), std::nullopt);
  EXPECT_EQ(dialogs.colourDialogs, 1);
}

TEST(ColorDialogPicker, OpensAtBlackWithoutOwnerOrOptions) {
  // The three starting values all differ from the expected ones, so the checks fail if the
  // callback never reads a dialog. The owner pointer is only compared, not dereferenced.
  QColor initial(1, 2, 3);
  QColorDialog::ColorDialogOptions options = QColorDialog::ShowAlphaChannel;
  QWidget* owner = reinterpret_cast<QWidget*>(1);
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    initial = d->currentColor();
    options = d->options();
    owner = d->parentWidget();
    // Closing the dialog lets PickColor return, so its state is read before this.
    d->reject();
  });
  ColorDialogPicker picker;
  picker.PickColor();
  EXPECT_EQ(initial, QColor(0, 0, 0));
  EXPECT_EQ(options, QColorDialog::ColorDialogOptions());
  EXPECT_EQ(owner, nullptr);
}

}  // namespace
}  // namespace lumbrel::test
