// SPDX-License-Identifier: GPL-3.0-or-later
// FileStamp: what a file on disk was at one moment, enough to tell that
// another program changed, replaced or deleted it since: its size, its
// modification time to the nanosecond and its inode (a replacement renamed
// over the name is a new inode).
#pragma once

#include <cstdint>
#include <string>

namespace lumbrel {

struct FileStamp {
  bool exists = false;
  std::int64_t size = 0;
  std::int64_t mtimeNs = 0;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;

  // The path in the system's file-name bytes.
  static FileStamp Of(const std::string& path);
  bool operator==(const FileStamp&) const = default;
};

}  // namespace lumbrel
