// SPDX-License-Identifier: GPL-3.0-or-later
#include "file/file_metadata.h"

#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

namespace lumbrel {

namespace {

// The attribute names on fd, each NUL-terminated; empty when the file
// system keeps none.
bool AttributeNames(int fd, std::vector<char>& names) {
  for (;;) {
    const ssize_t size = ::flistxattr(fd, nullptr, 0);
    if (size < 0) {
      if (errno == ENOTSUP) {
        names.clear();
        return true;
      }
      return false;
    }
    names.resize(static_cast<std::size_t>(size));
    if (size == 0) return true;
    const ssize_t got = ::flistxattr(fd, names.data(), names.size());
    if (got >= 0) {
      names.resize(static_cast<std::size_t>(got));
      return true;
    }
    if (errno != ERANGE) return false;  // grown in between: ask again
  }
}

bool ReadAttribute(int fd, const char* name, std::vector<char>& value) {
  for (;;) {
    const ssize_t size = ::fgetxattr(fd, name, nullptr, 0);
    if (size < 0) return false;
    value.resize(static_cast<std::size_t>(size));
    if (size == 0) return true;
    const ssize_t got = ::fgetxattr(fd, name, value.data(), value.size());
    if (got >= 0) {
      value.resize(static_cast<std::size_t>(got));
      return true;
    }
    if (errno != ERANGE) return false;
  }
}

bool Contains(const std::vector<char>& names, const char* name) {
  for (std::size_t i = 0; i < names.size(); i += std::string(&names[i]).size() + 1)
    if (std::string(&names[i]) == name) return true;
  return false;
}

bool MatchAttributes(int fromFd, int toFd) {
  std::vector<char> names, present, value;
  if (!AttributeNames(fromFd, names) || !AttributeNames(toFd, present)) return false;
  for (std::size_t i = 0; i < names.size(); i += std::string(&names[i]).size() + 1) {
    const char* name = &names[i];
    if (!ReadAttribute(fromFd, name, value)) return false;
    if (::fsetxattr(toFd, name, value.data(), value.size(), 0) != 0) return false;
  }
  // What the new file got from its folder (a default ACL) but the old one
  // does not have.
  for (std::size_t i = 0; i < present.size(); i += std::string(&present[i]).size() + 1)
    if (!Contains(names, &present[i]) && ::fremovexattr(toFd, &present[i]) != 0) return false;
  return true;
}

}  // namespace

bool MatchOwnerModeAndAttributes(int fromFd, const struct stat& from, int toFd) {
  struct stat to {};
  if (::fstat(toFd, &to) != 0) return false;
  if ((to.st_uid != from.st_uid || to.st_gid != from.st_gid) && ::fchown(toFd, from.st_uid, from.st_gid) != 0)
    return false;
  if (!MatchAttributes(fromFd, toFd)) return false;
  // Last: a change of owner clears the set-id bits, and an ACL sets the
  // group bits.
  return ::fchmod(toFd, from.st_mode & 07777) == 0;
}

}  // namespace lumbrel
