// SPDX-License-Identifier: GPL-3.0-or-later
#include "file/safe_copy.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <vector>

#include "file/posix_file.h"

namespace lumbrel {

namespace {

// Copies an open file's bytes into a folder and can write them back. Make copies and flushes the
// bytes, links the copy under a fresh name and flushes the folder, and only then sets m_fd and
// m_path. PutBack reads from that descriptor, while Drop and Keep end the copy through Close,
// which lets the lock go with it. TargetOf undoes NameFor for full paths, except where the name
// had to be shortened to a hash.
constexpr char kUniqueMark = '~';
const char kPartSuffix[] = ".part";
// A name component holds 255 bytes.
constexpr std::size_t kLongestName = 255;

std::string Escaped(const std::string& target) {
  std::string name;
  for (char c : target) {
    if (c == '%')
      name += "%25";
    else if (c == '/')
      name += "%2F";
    else
      name += c;
  }
  return name;
}

std::uint64_t Fnv1a(const std::string& s) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}

int OpenNew(const std::string& path) {
  return ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
}

}  // namespace

bool CopyWhole(int from, int to, off_t& copied) {
  copied = 0;
  std::vector<char> buf(1 << 20);
  for (;;) {
    // Reads and writes give their offsets, so the file position of either descriptor neither
    // matters nor moves; copied is both the next offset and the total so far.
    const ssize_t n = ::pread(from, buf.data(), buf.size(), copied);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) break;
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = ::pwrite(to, buf.data() + done, static_cast<std::size_t>(n - done), copied + done);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        if (w == 0) errno = ENOSPC;
        return false;
      }
      done += w;
    }
    copied += n;
  }
  return ::ftruncate(to, copied) == 0;
}

std::string SafeCopy::NameFor(const std::string& target, unsigned long long unique) {
  char tail[24];
  std::snprintf(tail, sizeof tail, "%c%016llx", kUniqueMark, unique);
  std::string name = Escaped(target);
  // Counting both whole arrays sets 30 bytes aside, so an escaped path of up to 225 bytes is kept.
  // A shortened name comes to 17 + 150 + 17 bytes, and 5 more while it is a part file.
  if (name.size() + sizeof tail + sizeof kPartSuffix > kLongestName) {
    // Too long to say the whole path: a hash of it and its end, for the eye.
    char hash[24];
    std::snprintf(hash, sizeof hash, "#%016llx", static_cast<unsigned long long>(Fnv1a(target)));
    name = std::string(hash) + name.substr(name.size() - 150);
  }
  return name + tail;
}

std::optional<std::string> SafeCopy::TargetOf(const std::string& name) {
  const std::size_t mark = name.rfind(kUniqueMark);
  // The mark and 16 digits make 17 characters. "/a%b" is stored as "%2Fa%25b" before the mark, and
  // the loop below turns it back; a leading "#" announces a hash, from which no path can be had.
  if (mark == std::string::npos || name.size() - mark != 17 || name[0] == '#') return std::nullopt;
  std::string target;
  for (std::size_t i = 0; i < mark; ++i) {
    if (name[i] != '%') {
      target += name[i];
      continue;
    }
    const std::string code = name.substr(i + 1, 2);
    if (code == "25")
      target += '%';
    else if (code == "2F")
      target += '/';
    else
      return std::nullopt;
    i += 2;
  }
  if (target.empty() || target[0] != '/') return std::nullopt;
  return target;
}

SafeCopy::~SafeCopy() { Close(); }

bool SafeCopy::Make(int fd, const std::string& target, const std::string& folder) {
  if (!MakePrivateFolder(folder)) return false;
  std::random_device random;
  const auto unique = [&] { return (static_cast<unsigned long long>(random()) << 32) | random(); };
  // Nameless until whole: a crash leaves nothing half-copied.
  // It gets its name through /proc.
  const bool nameless = ::access("/proc/self/fd", X_OK) == 0;
  int copy = nameless ? ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600) : -1;
  std::string part;
  if (copy < 0) {
    // Only the errors that mean nameless files are not supported lead on to the part file; any
    // other ends the copy. Without /proc the open was not tried, so errno is not looked at.
    if (nameless && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return false;
    for (int attempt = 0; copy < 0 && attempt < 100; ++attempt) {
      part = folder + "/" + NameFor(target, unique()) + kPartSuffix;
      copy = OpenNew(part);
      if (copy < 0 && errno != EEXIST) return false;
    }
    if (copy < 0) return false;
  }
  // Held for as long as the save runs; a kill lets it go.
  ::flock(copy, LOCK_EX);
  off_t copied = 0;
  bool ok = CopyWhole(fd, copy, copied) && ::fsync(copy) == 0;
  // Kept here because the unlink and close on the way out may overwrite errno.
  int e = errno;
  std::string path;
  for (int attempt = 0; ok && path.empty() && attempt < 100; ++attempt) {
    const std::string name = folder + "/" + NameFor(target, unique());
    int named;
    if (part.empty()) {
      char self[64];
      std::snprintf(self, sizeof self, "/proc/self/fd/%d", copy);
      named = ::linkat(AT_FDCWD, self, AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW);
    } else {
      // Never over a name that exists.
      named = ::link(part.c_str(), name.c_str());
      if (named == 0) ::unlink(part.c_str());
    }
    if (named == 0) path = name;
    else if (errno != EEXIST) ok = false, e = errno;
  }
  // When all hundred names were taken ok is still true, so the failure has to be set here.
  if (ok && path.empty()) ok = false, e = EEXIST;
  // The name must last before the file is touched.
  if (ok && !FlushFolder(folder)) {
    e = errno;
    ::unlink(path.c_str());
    ok = false;
  }
  if (!ok) {
    if (!part.empty()) ::unlink(part.c_str());
    ::close(copy);
    errno = e;
    return false;
  }
  m_fd = copy;
  m_path = path;
  return true;
}

// With no copy held, fd is left untouched and the result is false, so this must come before Drop
// or Keep.
bool SafeCopy::PutBack(int fd) const {
  off_t copied = 0;
  return m_fd >= 0 && CopyWhole(m_fd, fd, copied) && ::fsync(fd) == 0;
}

void SafeCopy::Drop() {
  if (m_fd < 0) return;
  ::unlink(m_path.c_str());
  // Not flushed on purpose: should the removal be lost, the copy comes back
  // as a leftover whose file is whole, and is offered as such.
  Close();
}

void SafeCopy::Keep() { Close(); }

void SafeCopy::Close() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  m_path.clear();
}

}  // namespace lumbrel
