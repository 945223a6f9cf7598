// SPDX-License-Identifier: GPL-3.0-or-later
// The program's fonts. Its two Japanese faces are not installed on this
// system: the IPA fonts stand in for them wherever a font of that name is
// asked for. The UI (menus, status bar, message boxes, Qt's own dialogs)
// gets a proportional Japanese face, whatever the locale would pick.
#pragma once

#include <QString>

namespace lumbrel {

void RegisterFontSubstitutions();
// The proportional Japanese face the UI uses; empty when none is installed.
QString UiFontFamily();
// Makes UiFontFamily the application font, at the platform's size.
void UseUiFont();

}  // namespace lumbrel
