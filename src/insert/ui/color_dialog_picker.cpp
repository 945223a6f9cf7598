// SPDX-License-Identifier: GPL-3.0-or-later
#include "insert/ui/color_dialog_picker.h"

#include <QColorDialog>

namespace lumbrel {

// Runs a modal colour dialog and packs the accepted red, green and blue into a COLORREF, leaving
// out any alpha.
std::optional<COLORREF> ColorDialogPicker::PickColor() {
  QColorDialog dialog(QColor(0, 0, 0));
  dialog.setOptions({});
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QColor c = dialog.selectedColor();
  return RGB(c.red(), c.green(), c.blue());
}

}  // namespace lumbrel
