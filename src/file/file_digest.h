// SPDX-License-Identifier: GPL-3.0-or-later
// The SHA-256 of a file's bytes, with the file's stamp, the same before
// and after the read: a file that changed while it was read has no digest.
#pragma once

#include <optional>
#include <string>

#include "editor/recovery_journal.h"
#include "file/file_stamp.h"

namespace lumbrel {

struct FileDigest {
  FileStamp stamp;
  Sha256 sha256{};
};

// nullopt when the file cannot be read whole, is not a regular file, or
// changed while it was read. The path in the system's file-name bytes.
std::optional<FileDigest> DigestFile(const std::string& path);

Sha256 DigestBytes(std::string_view bytes);

}  // namespace lumbrel
