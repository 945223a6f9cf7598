// SPDX-License-Identifier: GPL-3.0-or-later
#include "file/posix_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace lumbrel {

// Gives the writers of files their shared steps: finding a folder from the path's text alone
// ("a/b" gives "a", "/a" gives "/"), writing a whole buffer, flushing a folder and making a
// private one.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool WriteAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {  // nothing written and no reason: take it as a full disk
      errno = ENOSPC;
      return false;
    }
    // After a short write the rest follows: 3 of 10 bytes written leaves p at the fourth byte and
    // left at 7.
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

bool FlushFolder(const std::string& folder, int fileFd) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno == EACCES && fileFd >= 0 && ::syncfs(fileFd) == 0;
  const bool ok = ::fsync(fd) == 0;
  const int e = errno;
  ::close(fd);
  errno = e;
  return ok;
}

namespace {

bool MakeFolders(const std::string& folder) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) == 0) {
    if (!S_ISDIR(st.st_mode)) errno = ENOTDIR;
    return S_ISDIR(st.st_mode);
  }
  const std::string parent = FolderOf(folder);
  // The recursion ends at "/" or ".", which FolderOf gives as their own parents.
  if (parent != folder && !MakeFolders(parent)) return false;
  // EEXIST passes because another process may make the folder after the stat above.
  return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

}  // namespace

bool MakePrivateFolder(const std::string& folder) {
  if (folder.empty() || !MakeFolders(folder)) return false;
  struct stat st {};
  // lstat, because MakeFolders accepts a link to a folder and this must not.
  if (::lstat(folder.c_str(), &st) != 0) return false;
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) {
    errno = EPERM;
    return false;
  }
  return (st.st_mode & 077) == 0 || ::chmod(folder.c_str(), 0700) == 0;
}

}  // namespace lumbrel
