// SPDX-License-Identifier: GPL-3.0-or-later
#include "file/file_stamp.h"

#include <sys/stat.h>

namespace lumbrel {

// Turns a stat result into a comparable stamp, with each time as one nanosecond count (2 s and 5
// ns give 2000000005); a lookup that fails gives the default stamp, exists false, so two failed
// lookups compare equal.
FileStamp FileStamp::From(const struct stat& st) {
  return {true,
          S_ISREG(st.st_mode),
          static_cast<std::int64_t>(st.st_size),
          static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
          static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec,
          static_cast<std::uint64_t>(st.st_dev),
          static_cast<std::uint64_t>(st.st_ino)};
}

FileStamp FileStamp::Of(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return {};
  return From(st);
}

FileStamp FileStamp::OfOpen(int fd) {
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0) return {};
  return From(st);
}

}  // namespace lumbrel
