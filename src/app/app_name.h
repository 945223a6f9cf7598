// SPDX-License-Identifier: GPL-3.0-or-later
// The application's name: the program file's name without its extension.
// It captions every message box and names the settings store's entry.
#pragma once

#include <QString>

namespace lumbrel {

QString AppName();

}  // namespace lumbrel
