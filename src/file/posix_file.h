// SPDX-License-Identifier: GPL-3.0-or-later
// The small POSIX steps every writer of files here takes: write all of a
// buffer, make a rename or unlink last by flushing its folder, and make the
// user's own private folder. Paths are in the system's file-name bytes.
#pragma once

#include <string>
#include <string_view>

namespace lumbrel {

// The folder a path names a file in: "." for a bare name, "/" at the root.
std::string FolderOf(const std::string& path);

// Writes every byte, going on after interrupted or short writes; false
// with errno set when the system refuses.
bool WriteAll(int fd, std::string_view bytes);

// Flushes a folder, so that a rename or unlink in it reaches the disk;
// false with errno set when that could not be done. A folder that may be
// written but not read is flushed with the whole file system of `fileFd`,
// a file open in it, when one is given.
bool FlushFolder(const std::string& folder, int fileFd = -1);

// Makes `folder` (with its missing parents, each 0700) and makes sure it is
// a real folder of the user's own that no one else may enter: one that
// belongs to someone else, or is a link, is not used at all.
bool MakePrivateFolder(const std::string& folder);

}  // namespace lumbrel
