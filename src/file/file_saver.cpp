// SPDX-License-Identifier: GPL-3.0-or-later
#include "file/file_saver.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

#include "file/file_metadata.h"
#include "file/posix_file.h"

namespace lumbrel {

namespace {

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// path with its symbolic links followed to the file they name, which need
// not exist yet (a dangling link is saved through, as the link says).
std::string FollowLinks(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char buf[PATH_MAX];
    const ssize_t n = ::readlink(path.c_str(), buf, sizeof buf);
    if (n <= 0 || n == static_cast<ssize_t>(sizeof buf)) return path;
    const std::string target(buf, static_cast<std::size_t>(n));
    path = target[0] == '/' ? target : FolderOf(path) + "/" + target;
  }
  return path;  // a loop: the open reports ELOOP
}

// Copies everything from `from` (read from its start) onto `to` at its
// current offset; the bytes copied in `copied`.
bool CopyBytes(int from, int to, off_t& copied) {
  copied = 0;
  if (::lseek(from, 0, SEEK_SET) != 0) return false;
  std::vector<char> buf(1 << 20);
  for (;;) {
    const ssize_t n = ::read(from, buf.data(), buf.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return true;
    if (!WriteAll(to, std::string_view(buf.data(), static_cast<std::size_t>(n)))) return false;
    copied += n;
  }
}

bool IsNoWriteError(int e) { return e == EACCES || e == EPERM || e == EROFS; }

}  // namespace

std::string FileSaver::CopyName(const std::string& target) {
  std::string name;
  for (char c : target) name += c == '/' ? '%' : c;
  // A name component holds 255 bytes: a long path keeps its end and a hash.
  if (name.size() > 200) {
    char hash[24];
    std::snprintf(hash, sizeof hash, "%016zx", std::hash<std::string>{}(target));
    name = std::string(hash) + "%" + name.substr(name.size() - 150);
  }
  return name;
}

FileSaver::~FileSaver() {
  if (!m_done) Abandon();
}

bool FileSaver::Fail(int error) {
  if (m_error == 0) m_error = error ? error : EIO;
  return false;
}

bool FileSaver::Open(const std::string& path, const std::string& copyFolder) {
  m_target = FollowLinks(path);
  m_folder = FolderOf(m_target);
  // Not blocking: a FIFO without a reader fails here instead of hanging.
  const int fd = ::open(m_target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) return Fail(errno);
    if (!OpenTemporary(false)) return Fail(errno);
    m_method = Method::Rename;
    return true;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int e = errno;
    ::close(fd);
    return Fail(e);
  }
  if (!S_ISREG(st.st_mode)) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    m_fd = fd;
    m_special = true;
    m_method = Method::InPlace;
    return true;
  }
  if (st.st_nlink == 1) {
    if (OpenTemporary(true)) {
      if (MatchOwnerModeAndAttributes(fd, st, m_fd)) {
        ::close(fd);
        m_method = Method::Rename;
        return true;
      }
      DropTemporary();
    } else if (!IsNoWriteError(errno)) {
      const int e = errno;
      ::close(fd);
      return Fail(e);
    }
  }
  // Renaming would change the file (its links, owner, group, mode or
  // attributes), or the folder cannot be written: write it where it is.
  m_fd = fd;
  m_method = Method::InPlace;
  if (!MakeSafeCopy(copyFolder)) {
    Abandon();
    return false;
  }
  return true;
}

// The new file beside the old one: nameless until Commit, so a crash leaves
// nothing behind; a named one where the file system has no nameless files.
bool FileSaver::OpenTemporary(bool replacing) {
  // A new file gets the mode a plain create gives (0666 less the umask); a
  // replacement starts private and takes the old file's mode.
  const mode_t mode = replacing ? 0600 : 0666;
  // A nameless file gets its name through /proc at Commit.
  if (::access("/proc/self/fd", X_OK) == 0) {
    m_fd = ::open(m_folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (m_fd >= 0) return true;
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return false;
  }
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    m_tempName = TemporaryName(random());
    m_fd = ::open(m_tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (m_fd >= 0) {
      m_namedTemporary = true;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

std::string FileSaver::TemporaryName(unsigned random) const {
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, ".%08x", random);
  return m_folder + "/." + NameOf(m_target) + suffix;
}

// The nameless temporary gets a name of its own, ready to take the old one's.
bool FileSaver::NameTemporary() {
  if (m_namedTemporary) return true;
  char self[64];
  std::snprintf(self, sizeof self, "/proc/self/fd/%d", m_fd);
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    m_tempName = TemporaryName(random());
    if (::linkat(AT_FDCWD, self, AT_FDCWD, m_tempName.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      m_namedTemporary = true;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

void FileSaver::DropTemporary() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  if (m_namedTemporary) ::unlink(m_tempName.c_str());
  m_namedTemporary = false;
}

bool FileSaver::MakeSafeCopy(const std::string& copyFolder) {
  if (MakePrivateFolder(copyFolder) && CopyInto(copyFolder + "/" + CopyName(m_target))) return true;
  // Beside the file, where its folder may be written.
  return CopyInto(m_folder + "/." + NameOf(m_target) + ".lumbrel-old");
}

// The old bytes into `copy`, whole before the name is theirs: a copy by
// that name is never a torn one.
bool FileSaver::CopyInto(const std::string& copy) {
  const int from = ::open(m_target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (from < 0) {
    m_error = errno;
    return false;
  }
  const std::string part = copy + ".part";
  const int to = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  off_t copied = 0;
  bool ok = to >= 0 && CopyBytes(from, to, copied) && ::fsync(to) == 0;
  int e = errno;
  if (to >= 0 && ::close(to) != 0 && ok) {
    ok = false;
    e = errno;
  }
  ::close(from);
  if (ok && ::rename(part.c_str(), copy.c_str()) != 0) {
    ok = false;
    e = errno;
  }
  if (!ok) {
    if (to >= 0) ::unlink(part.c_str());
    m_error = e;  // the last try's reason is the one to report
    return false;
  }
  m_error = 0;
  FlushFolder(FolderOf(copy));
  m_copy = copy;
  return true;
}

bool FileSaver::Write(std::string_view bytes) {
  if (m_fd < 0 || m_error) return false;
  m_touched = true;
  if (!WriteAll(m_fd, bytes)) return Fail(errno);
  m_written += static_cast<off_t>(bytes.size());
  return true;
}

bool FileSaver::Commit() {
  if (m_done) return m_error == 0;
  if (m_fd < 0 || m_error) {
    const int e = m_error;
    Abandon();
    return Fail(e);
  }
  return m_method == Method::Rename ? CommitRename() : CommitInPlace();
}

bool FileSaver::CommitRename() {
  if (::fsync(m_fd) != 0 || !NameTemporary() || ::rename(m_tempName.c_str(), m_target.c_str()) != 0) {
    const int e = errno;
    Abandon();
    return Fail(e);
  }
  m_namedTemporary = false;  // the name is the file's now
  DropTemporary();
  FlushFolder(m_folder);
  m_done = true;
  return true;
}

// Cut to the new length and flushed before the safe copy goes.
bool FileSaver::CommitInPlace() {
  m_touched = true;
  bool ok = m_special || ::ftruncate(m_fd, m_written) == 0;
  if (ok && ::fsync(m_fd) != 0 && !(m_special && (errno == EINVAL || errno == EROFS))) ok = false;
  if (!ok) {
    const int e = errno;
    Abandon();
    return Fail(e);
  }
  const int fd = m_fd;
  m_fd = -1;
  if (::close(fd) != 0 && !m_special) {
    // Some file systems report a failed write only here; the file is still
    // open for writing the old bytes back.
    const int e = errno;
    m_fd = ::open(m_target.c_str(), O_WRONLY | O_CLOEXEC);
    Abandon();
    return Fail(e);
  }
  if (!m_copy.empty()) {
    ::unlink(m_copy.c_str());
    FlushFolder(FolderOf(m_copy));
    m_copy.clear();
  }
  m_done = true;
  return true;
}

// Undoes an uncommitted save: the temporary goes; in place, the old bytes
// come back from the safe copy, which is kept only if that fails.
void FileSaver::Abandon() {
  if (!m_copy.empty()) {
    if (!m_touched || (m_fd >= 0 && PutBackOldBytes()))
      ::unlink(m_copy.c_str());
    else
      m_keptCopy = m_copy;
    m_copy.clear();
  }
  DropTemporary();
  m_done = true;
}

bool FileSaver::PutBackOldBytes() {
  const int from = ::open(m_copy.c_str(), O_RDONLY | O_CLOEXEC);
  if (from < 0) return false;
  off_t copied = 0;
  const bool ok = ::lseek(m_fd, 0, SEEK_SET) == 0 && CopyBytes(from, m_fd, copied) &&
                  ::ftruncate(m_fd, copied) == 0 && ::fsync(m_fd) == 0;
  ::close(from);
  return ok;
}

}  // namespace lumbrel
