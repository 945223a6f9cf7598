// SPDX-License-Identifier: GPL-3.0-or-later
// Line ends as documents keep them: every CR LF, lone CR or lone LF becomes
// CR LF (pasted text, so files stay CR LF).
#pragma once

#include <string>
#include <string_view>

namespace lumbrel {

std::string WithCrLfLineEnds(std::string_view in);

}  // namespace lumbrel
