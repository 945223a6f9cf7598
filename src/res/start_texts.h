// SPDX-License-Identifier: GPL-3.0-or-later
// The command line's help: its switches, and Qt's own for --help-all.
// No Qt here.
#pragma once

#include <string>
#include <string_view>

namespace lumbrel {

// The whole help; `program` as it was started, `withQt` for --help-all.
std::string HelpText(std::string_view program, bool withQt);

}  // namespace lumbrel
