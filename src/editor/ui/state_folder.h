// SPDX-License-Identifier: GPL-3.0-or-later
// The program's folder in the user's state folder: $XDG_STATE_HOME (an
// absolute path, else ~/.local/state), then the program's name. Safe copies
// of files being saved and recovery journals live there.
#pragma once

#include <QString>

namespace lumbrel {

QString ProgramStateFolder();

}  // namespace lumbrel
