// SPDX-License-Identifier: GPL-3.0-or-later
// The safe copies that saves in place left behind when the program was
// killed or crashed in the middle: the old bytes of a file that may now be
// torn (new bytes up to some point, old ones after). A copy in use by a
// running save is locked and never counted; one whose file holds its very
// bytes again says nothing new and goes.
//
// Plain POSIX, no Qt.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lumbrel {

struct LeftCopy {
  std::string copy;    // where the old bytes are
  std::string target;  // the file they are the old bytes of
  std::int64_t madeAtNs = 0;
  enum class File { Differs, Gone } file = File::Differs;
};

// The copies left in `folder`, oldest first. Half-made copies of saves that
// did not end (".part", never the only whole old bytes: the file is written
// only after its copy is whole) are removed, and so are copies whose file
// is the same as they are.
std::vector<LeftCopy> FindLeftCopies(const std::string& folder);

// Writes the copy's bytes back as its file, the file staying what it was
// (links, owner, mode: a save like any other), then removes the copy. False
// with errno set when that failed; the copy stays then.
bool RestoreLeftCopy(const LeftCopy& left, const std::string& copyFolder);
// Removes the copy.
bool DiscardLeftCopy(const LeftCopy& left);

}  // namespace lumbrel
