// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.h"

#include <QFile>
#include <cstring>

namespace lumbrel {

// Splits argv at the first "--", whose index the other two functions take as their boundary;
// without one it is argc, leaving the tail empty.
int ArgumentsBeforeEnd(int argc, char* argv[]) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--") == 0) return i;
  return argc;
}

QStringList EndAndFileNames(int argc, char* argv[]) {
  QStringList tail;
  // The "--" itself stays as the first entry of the tail.
  for (int i = ArgumentsBeforeEnd(argc, argv); i < argc; ++i) tail.append(QFile::decodeName(argv[i]));
  return tail;
}

bool AsksOnlyForText(int argc, char* argv[]) {
  const int end = ArgumentsBeforeEnd(argc, argv);
  for (int i = 1; i < end; ++i) {
    // The parser reads "-help" as "--help".
    const char* name = argv[i] + (std::strncmp(argv[i], "--", 2) == 0 ? 2 : argv[i][0] == '-' ? 1 : 0);
    // Nothing was stripped, so this is a plain word such as "help", not a switch.
    if (name == argv[i]) continue;
    for (const char* s : {"h", "help", "?", "help-all", "v", "version"})
      if (std::strcmp(name, s) == 0) return true;
  }
  return false;
}

}  // namespace lumbrel
