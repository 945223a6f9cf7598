// SPDX-License-Identifier: GPL-3.0-or-later
// The text control's clipboard. Copy puts the text two ways: as Unicode
// under text/plain for every program, and as the core's exact bytes under
// a private type, so Cut and Paste inside the program keep bytes that are
// not UTF-8 (a file kept as bytes) instead of turning them into U+FFFD.
#pragma once

#include <string>

namespace lumbrel {

inline constexpr const char* kExactTextMimeType = "application/x-lumbrel-bytes";

void PutTextOnClipboard(const std::string& bytes);
// The private bytes when the clipboard holds them, else its text as UTF-8.
std::string TextFromClipboard();

}  // namespace lumbrel
