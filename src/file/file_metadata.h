// SPDX-License-Identifier: GPL-3.0-or-later
// Giving a new file what makes an old one what it is, short of its bytes:
// owner, group, permission bits and extended attributes (ACLs and security
// labels among them). Used before a new file is renamed over the old one.
#pragma once

#include <sys/stat.h>

namespace lumbrel {

// Makes the file open on toFd match the file open on fromFd, whose fstat
// is `from`. False (errno set) when any of it cannot be made to match; the
// new file is then left half-matched and should be dropped.
bool MatchOwnerModeAndAttributes(int fromFd, const struct stat& from, int toFd);

}  // namespace lumbrel
