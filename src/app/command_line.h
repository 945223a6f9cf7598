// SPDX-License-Identifier: GPL-3.0-or-later
// The command line as a shell user writes it: Qt's own switches (-display,
// -style and the like) and the program's before "--", only file names after
// it. Qt never sees what follows "--", so a file named "-reverse" stays a
// file.
#pragma once

#include <QStringList>

namespace lumbrel {

// How many of argv's entries (the program's path first) come before "--".
int ArgumentsBeforeEnd(int argc, char* argv[]);

// Everything from the "--" on, decoded as file names; empty without one.
QStringList EndAndFileNames(int argc, char* argv[]);

// --help or --version before any "--": they answer without a display.
bool AsksOnlyForText(int argc, char* argv[]);

}  // namespace lumbrel
