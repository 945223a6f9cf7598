// SPDX-License-Identifier: GPL-3.0-or-later
// The program's folder in the user's state folder: $XDG_STATE_HOME (an
// absolute path, else ~/.local/state), then the program file's name without
// its extension. Safe copies of files being saved and recovery journals
// live there. Paths are in the system's file-name bytes.
#pragma once

#include <string>

namespace lumbrel {

std::string ProgramStateFolder();

}  // namespace lumbrel
