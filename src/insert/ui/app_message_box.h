// SPDX-License-Identifier: GPL-3.0-or-later
// The program's message box: modal over its owner, the program file's name
// (without extension) as caption, the text, one OK button, no icon.
#pragma once

#include <string>

class QWidget;

namespace lumbrel {

void ShowAppMessage(QWidget* owner, const std::string& text);

}  // namespace lumbrel
