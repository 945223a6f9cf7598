// SPDX-License-Identifier: GPL-3.0-or-later
// The colour pick over Qt's colour dialog: modal, no owner, starting at
// black, no options.
#pragma once

#include "insert/html_color.h"

namespace lumbrel {

class ColorDialogPicker : public ColorPicker {
 public:
  std::optional<COLORREF> PickColor() override;
};

}  // namespace lumbrel
