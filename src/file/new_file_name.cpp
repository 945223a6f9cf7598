// SPDX-License-Identifier: GPL-3.0-or-later
#include "file/new_file_name.h"

#include <sys/stat.h>

#include <cerrno>

#include "file/posix_file.h"

namespace lumbrel {

// Accepts a path only when lstat fails with ENOENT, which rules out dangling links, and its
// folder, links followed, is a directory.
bool NamesNewFile(const std::string& path) {
  struct stat st {};
  if (path.empty() || path.back() == '/') return false;
  if (::lstat(path.c_str(), &st) == 0 || errno != ENOENT) return false;
  return ::stat(FolderOf(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace lumbrel
