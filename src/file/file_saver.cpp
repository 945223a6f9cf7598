// SPDX-License-Identifier: GPL-3.0-or-later
#include "file/file_saver.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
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

bool IsNoWriteError(int e) { return e == EACCES || e == EPERM || e == EROFS; }

// A rename the file system refuses where writing in place still works:
// the file is a mount point (EBUSY), the name crosses mounts (EXDEV), or a
// sticky folder lets the file be written but not replaced (EPERM).
bool RenameRefused(int e) { return e == EBUSY || e == EXDEV || e == EPERM; }

// The file at `path` opened for writing, and for reading where that is
// allowed, so that its old bytes are read from the descriptor written.
// Not blocking: a FIFO without a reader fails here instead of hanging.
int OpenForWriting(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0 && (errno == EACCES || errno == EPERM)) return ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  struct stat st {};
  if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISFIFO(st.st_mode)) {
    // Opened for reading as well, a FIFO would take bytes with no reader.
    ::close(fd);
    fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  }
  return fd;
}

bool IsMountPoint(const std::string& folder, const struct stat& file) {
  struct stat st {};
  return ::stat(folder.c_str(), &st) == 0 && st.st_dev != file.st_dev;
}

}  // namespace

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
  m_copyFolder = copyFolder;
  const int fd = OpenForWriting(m_target);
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
  if (st.st_nlink == 1 && !IsMountPoint(m_folder, st)) {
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
  // attributes), cannot replace it (a mount point), or the folder cannot be
  // written: write it where it is.
  m_fd = fd;
  m_method = Method::InPlace;
  if (!MakeSafeCopy()) {
    Abandon();
    return false;
  }
  return true;
}

// The new file beside the old one: nameless until Commit, so a crash leaves
// nothing behind; a named one where the file system has no nameless files.
bool FileSaver::OpenTemporary(bool replacing) {
  DropStaleTemporaries();
  // A new file gets the mode a plain create gives (0666 less the umask); a
  // replacement starts private and takes the old file's mode.
  const mode_t mode = replacing ? 0600 : 0666;
  // A nameless file gets its name through /proc at Commit.
  if (::access("/proc/self/fd", X_OK) == 0) {
    // Readable too, should the bytes have to go in place after all.
    m_fd = ::open(m_folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
    if (m_fd >= 0) {
      // Held while the save runs: a name it gets is in use, not left.
      ::flock(m_fd, LOCK_EX);
      return true;
    }
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return false;
  }
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    m_tempName = TemporaryName(random());
    m_fd = ::open(m_tempName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, mode);
    if (m_fd >= 0) {
      ::flock(m_fd, LOCK_EX);
      m_namedTemporary = true;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

std::string FileSaver::TemporaryPrefix() const { return "." + NameOf(m_target) + ".lumbrel-"; }

std::string FileSaver::TemporaryName(unsigned random) const {
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, "%08x", random);
  return m_folder + "/" + TemporaryPrefix() + suffix;
}

// A save of this file killed between naming its temporary and renaming it
// left the temporary beside the file: one of the user's own that no running
// save holds goes now.
void FileSaver::DropStaleTemporaries() const {
  DIR* dir = ::opendir(m_folder.c_str());
  if (!dir) return;
  const std::string prefix = TemporaryPrefix();
  std::vector<std::string> stale;
  while (const dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (name.size() == prefix.size() + 8 && name.compare(0, prefix.size(), prefix) == 0 &&
        name.find_first_not_of("0123456789abcdef", prefix.size()) == std::string::npos)
      stale.push_back(m_folder + "/" + name);
  }
  ::closedir(dir);
  for (const std::string& path : stale) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {}, now {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && st.st_nlink == 1 &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(path.c_str(), &now) == 0 && now.st_ino == st.st_ino)
      ::unlink(path.c_str());
    ::close(fd);
  }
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

// Only in a folder of the user's own: beside the file, in a folder others
// may write, the copy would be theirs to read, replace or block.
bool FileSaver::MakeSafeCopy() {
  if (!MakePrivateFolder(m_copyFolder)) {
    m_noSafeCopy = true;
    return Fail(errno);
  }
  return m_copy.Make(m_fd, m_target, m_copyFolder) || Fail(errno);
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
  if (::fsync(m_fd) != 0 || !NameTemporary()) {
    const int e = errno;
    Abandon();
    return Fail(e);
  }
  // What this save wrote, before the name is the file's and others act on
  // it; the rename itself changes only the change time.
  const FileStamp written = FileStamp::OfOpen(m_fd);
  if (::rename(m_tempName.c_str(), m_target.c_str()) != 0) {
    const int e = errno;
    if (RenameRefused(e)) return CommitInPlaceAfterAll();
    Abandon();
    return Fail(e);
  }
  m_namedTemporary = false;  // the name is the file's now
  // From the descriptor written: a change made after the rename is another's,
  // even one made before this look, so its size and time stay the save's.
  m_stamp = FileStamp::OfOpen(m_fd);
  m_stamp.size = written.size;
  m_stamp.mtimeNs = written.mtimeNs;
  const bool lasting = FlushFolder(m_folder, m_fd);
  const int e = errno;
  DropTemporary();
  m_done = true;
  if (!lasting) {
    m_renamedUnconfirmed = true;
    return Fail(e);
  }
  return true;
}

// The rename was refused: the new bytes, whole in the temporary, are
// written over the file itself by the in-place way, safe copy first.
bool FileSaver::CommitInPlaceAfterAll() {
  const int temp = m_fd;
  m_fd = -1;
  ::unlink(m_tempName.c_str());
  m_namedTemporary = false;
  const int fd = OpenForWriting(m_target);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int e = fd < 0 ? errno : EINVAL;
    if (fd >= 0) ::close(fd);
    ::close(temp);
    Abandon();
    return Fail(e);
  }
  m_fd = fd;
  m_method = Method::InPlace;
  off_t copied = 0;
  const bool ok = MakeSafeCopy() && (m_touched = true, CopyWhole(temp, m_fd, copied));
  const int e = errno;
  ::close(temp);
  if (!ok) {
    Abandon();
    return Fail(e);
  }
  m_written = copied;
  return CommitInPlace();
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
  m_stamp = FileStamp::OfOpen(m_fd);
  const int fd = m_fd;
  m_fd = -1;
  if (::close(fd) != 0 && !m_special) {
    // Some file systems report a failed write only here; the file is still
    // open for writing the old bytes back.
    const int e = errno;
    m_fd = OpenForWriting(m_target);
    Abandon();
    return Fail(e);
  }
  m_copy.Drop();
  m_done = true;
  return true;
}

// Undoes an uncommitted save: the temporary goes; in place, the old bytes
// come back from the safe copy, which is kept only if that fails.
void FileSaver::Abandon() {
  if (m_copy.Made()) {
    if (!m_touched || (m_fd >= 0 && m_copy.PutBack(m_fd))) {
      m_copy.Drop();
    } else {
      m_keptCopy = m_copy.Path();
      m_copy.Keep();
    }
  }
  DropTemporary();
  m_done = true;
}

}  // namespace lumbrel
