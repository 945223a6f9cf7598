// SPDX-License-Identifier: GPL-3.0-or-later
#include "file/running_copy_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace lumbrel {

// Take opens the file, checks what it got and tries the flock once. On success the open descriptor
// in m_fd is the lock itself, so Release has only to close it.
RunningCopyLock::~RunningCopyLock() { Release(); }

void RunningCopyLock::Release() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
}

RunningCopyLock::Result RunningCopyLock::Take(const std::string& path) {
  if (m_fd >= 0) return Result::Taken;
  // O_NONBLOCK: a FIFO put there must not hold the start up.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
  if (fd < 0) return Result::Failed;
  struct stat st {};
  // Checked on the descriptor and not on the path, so the file judged is the very one locked
  // below.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
    ::close(fd);
    errno = EPERM;
    return Result::Failed;
  }
  int r;
  do r = ::flock(fd, LOCK_EX | LOCK_NB);
  while (r != 0 && errno == EINTR);
  if (r == 0) {
    m_fd = fd;
    return Result::Taken;
  }
  const int e = errno;
  ::close(fd);
  errno = e;
  return e == EWOULDBLOCK ? Result::Held : Result::Failed;
}

}  // namespace lumbrel
