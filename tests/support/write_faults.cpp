// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/write_faults.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace lumbrel::test {

namespace {

// Makes writes fail for real, through protected paths, a tiny file system, a file size limit or a
// separate user. Each class sets its condition up in the constructor and takes it back in the
// destructor. Where that depends on rights the process may lack, m_ready tells whether it worked
// and m_why the reason if not, so a test has to look before relying on it.
bool IsFolder(const std::string& path) { return std::filesystem::is_directory(path); }

// Whether a write really fails now: appending to the file, or making a file
// in the folder.
bool RefusesWrites(const std::string& path) {
  if (IsFolder(path)) {
    const std::string probe = path + "/.write-probe";
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) return true;
    ::close(fd);
    ::unlink(probe.c_str());
    return false;
  }
  // Opening for append is enough to be refused, and it leaves the file's bytes alone.
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND);
  if (fd < 0) return true;
  ::close(fd);
  return false;
}

bool SetImmutable(const std::string& path, bool on) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
  if (fd < 0) return false;
  int flags = 0;
  bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (ok) {
    // Starts from the flags just read, so the file's other attributes survive.
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  ::close(fd);
  return ok;
}

}  // namespace

WriteProtected::WriteProtected(const std::string& path) : m_path(path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    m_why = path + ": " + std::strerror(errno);
    return;
  }
  m_mode = st.st_mode & 07777;
  // Root is not held back by permission bits, so clearing them (0644 becomes 0444) helps only
  // other users; root needs the immutable flag or a read-only mount.
  if (::geteuid() != 0) {
    if (::chmod(path.c_str(), m_mode & ~0222u) == 0) m_undo = Undo::Mode;
  } else if (SetImmutable(path, true)) {
    m_undo = Undo::Immutable;
  } else if (::mount(path.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) == 0) {
    // Linux ignores MS_RDONLY while making a bind mount, so a second call sets it. Noting the undo
    // first means the bind is removed even if that call fails.
    m_undo = Undo::Unmount;
    ::mount(nullptr, path.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr);
  }
  // The probe has the last word. When it fails, m_undo stays set, so the destructor still takes
  // back a change that did not help.
  m_ready = m_undo != Undo::Nothing && RefusesWrites(path);
  if (!m_ready) m_why = "nothing here makes " + path + " refuse writes (no immutable flag, no bind mount)";
}

WriteProtected::~WriteProtected() {
  switch (m_undo) {
    case Undo::Nothing:
      break;
    case Undo::Mode:
      ::chmod(m_path.c_str(), m_mode);
      break;
    case Undo::Immutable:
      SetImmutable(m_path, false);
      break;
    case Undo::Unmount:
      ::umount2(m_path.c_str(), MNT_DETACH);
      break;
  }
}

SmallFileSystem::SmallFileSystem(const std::string& path, unsigned long bytes) : m_path(path) {
  std::error_code ec;
  // An error here is not looked at: without the folder the mount below fails and sets m_why.
  std::filesystem::create_directories(path, ec);
  const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
  if (::mount("tmpfs", path.c_str(), "tmpfs", 0, options.c_str()) == 0) {
    m_ready = true;
    return;
  }
  m_why = std::string("mounting a small tmpfs failed (") + std::strerror(errno) +
          "): the full-disk case needs root, or a user allowed to mount";
}

SmallFileSystem::~SmallFileSystem() {
  // MNT_DETACH takes the mount out of the tree even while a file on it is still open.
  if (m_ready) ::umount2(m_path.c_str(), MNT_DETACH);
}

FileSizeCap::FileSizeCap(rlim_t bytes) {
  ::getrlimit(RLIMIT_FSIZE, &m_old);
  // Going over the limit raises SIGXFSZ, which ends the process by default; ignored, the write
  // fails with EFBIG instead.
  m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit cap = m_old;
  // Only the soft limit is lowered, so the destructor can raise it again without root.
  cap.rlim_cur = bytes;
  ::setrlimit(RLIMIT_FSIZE, &cap);
}

FileSizeCap::~FileSizeCap() {
  ::setrlimit(RLIMIT_FSIZE, &m_old);
  // Comes after the limit is back, so the old handler never meets the cap.
  std::signal(SIGXFSZ, m_oldHandler);
}

// The process id in the name keeps test processes running side by side from asking for the same
// user.
TestUser::TestUser(const std::string& stem) : m_name(stem + std::to_string(::getpid())) {
  if (::geteuid() != 0) {
    m_why = "making a user needs root";
    return;
  }
  const std::string add = "useradd -M -U -s /usr/sbin/nologin " + m_name + " >/dev/null 2>&1";
  if (std::system(add.c_str()) != 0) {
    m_why = "useradd " + m_name + " failed";
    return;
  }
  if (const passwd* pw = ::getpwnam(m_name.c_str())) {
    m_uid = pw->pw_uid;
    m_gid = pw->pw_gid;
    m_ready = true;
  } else {
    m_why = "no passwd entry for " + m_name + " after useradd";
  }
}

TestUser::~TestUser() {
  // The account also exists when only the lookup failed. That case is known by the words "after
  // useradd" in m_why, so the message and this test must change together.
  if (m_ready || m_why.find("after useradd") != std::string::npos)
    (void)!std::system(("userdel " + m_name + " >/dev/null 2>&1").c_str());
}

}  // namespace lumbrel::test
