// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a name given on the command line is a file still to be made:
// nothing at all is there under that name (not even a dangling link), and
// the folder it would be made in exists. Such a name opens as an empty
// document that its first save writes. The path is in the system's bytes.
#pragma once

#include <string>

namespace lumbrel {

bool NamesNewFile(const std::string& path);

}  // namespace lumbrel
