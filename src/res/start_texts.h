// SPDX-License-Identifier: GPL-3.0-or-later
// What the start says before any window: the command line's help (its
// switches, and Qt's own for --help-all) and the box of a start whose file
// the running copy did not take. No Qt here.
#pragma once

#include <string>
#include <string_view>

namespace lumbrel {

// The whole help; `program` as it was started, `withQt` for --help-all.
std::string HelpText(std::string_view program, bool withQt);

// The start's box when the running copy did not take its file; %1 is the
// file's path.
extern const std::string_view kHandOverFailed;

}  // namespace lumbrel
