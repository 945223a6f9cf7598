// SPDX-License-Identifier: GPL-3.0-or-later
// The word lists "tag.dat" and "param.dat": byte files kept beside the
// program, one entry a line. A line runs to the next CR, which is skipped
// together with the byte after it; an LF alone ends no line; a NUL ends the
// file. Lines of any length are taken whole.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lumbrel {

using WordList = std::vector<std::string>;
using MessageFn = std::function<void(const std::string&)>;

// The directory of the running program file, with a trailing '/'; empty when
// it cannot be found (names then resolve in the current directory).
std::string ProgramDirectory();

// The entries of a word-list file's bytes.
WordList SplitWordList(std::string_view bytes);

// Reads dir + fileName into list. A file that cannot be opened leaves the
// list empty and shows "<fileName>がありません。".
void LoadWordList(const std::string& dir, const std::string& fileName, WordList& list,
                  const MessageFn& showMessage);

}  // namespace lumbrel
