// SPDX-License-Identifier: GPL-3.0-or-later
// FileStamp: what a file on disk was at one moment, enough to tell that
// another program changed, replaced or deleted it since: its size, its
// modification time to the nanosecond, its change time (which no other
// program can set back, unlike the modification time) and its inode (a
// replacement renamed over the name is a new inode), and whether it is a
// regular file at all.
#pragma once

#include <cstdint>
#include <string>

struct stat;

namespace lumbrel {

struct FileStamp {
  bool exists = false;
  bool regular = false;
  std::int64_t size = 0;
  std::int64_t mtimeNs = 0;
  std::int64_t ctimeNs = 0;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;

  // The path in the system's file-name bytes.
  static FileStamp Of(const std::string& path);
  // The file open on fd: the very one just read or written.
  static FileStamp OfOpen(int fd);
  static FileStamp From(const struct stat& st);
  bool operator==(const FileStamp&) const = default;
};

}  // namespace lumbrel
