// SPDX-License-Identifier: GPL-3.0-or-later
#include "file/left_copies.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "file/file_saver.h"
#include "file/posix_file.h"
#include "file/safe_copy.h"

namespace lumbrel {

namespace {

// Finds copies of old file bytes left by saves that ended early, drops those with nothing to
// offer, and restores or discards the others. FindLeftCopies locks each copy before judging it and
// reads the path of its file out of the copy's name. RestoreLeftCopy streams a copy through a
// FileSaver and removes it only once Commit has succeeded.
const char kPartSuffix[] = ".part";

bool EndsWith(const std::string& s, const char* end) {
  const std::size_t n = std::strlen(end);
  return s.size() >= n && s.compare(s.size() - n, n, end) == 0;
}

// A copy in the folder, open and locked; -1 while a running save holds it,
// or for anything but a regular file.
int OpenUnused(const std::string& path, struct stat& st) {
  // O_NONBLOCK keeps the open from hanging on a FIFO that lies in the folder; the S_ISREG test
  // then turns it away.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  // The lock lasts as long as the descriptor, so the caller's close gives it up.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool SameBytes(int a, int b) {
  std::vector<char> x(1 << 16), y(1 << 16);
  for (off_t at = 0;;) {
    const ssize_t n = ::pread(a, x.data(), x.size(), at);
    const ssize_t m = ::pread(b, y.data(), y.size(), at);
    // Counts must match, so a difference in length shows at the latest where the shorter file
    // ends. A read error counts as different, which keeps the copy.
    if (n < 0 || n != m) return false;
    if (n == 0) return true;
    if (std::memcmp(x.data(), y.data(), static_cast<std::size_t>(n)) != 0) return false;
    at += n;
  }
}

}  // namespace

std::vector<LeftCopy> FindLeftCopies(const std::string& folder) {
  std::vector<LeftCopy> found;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return found;
  // The names are gathered first, so that the unlinks below do not change the folder while it is
  // being read.
  std::vector<std::string> names;
  while (const dirent* e = ::readdir(dir)) names.emplace_back(e->d_name);
  ::closedir(dir);
  bool removed = false;
  for (const std::string& name : names) {
    if (name == "." || name == "..") continue;
    const std::string path = folder + "/" + name;
    struct stat st {};
    const int fd = OpenUnused(path, st);
    if (fd < 0) continue;
    if (EndsWith(name, kPartSuffix)) {
      // sizeof counts the closing zero, so five characters are cut and "x.part" is judged as "x".
      // A name that yields no target is left alone.
      if (SafeCopy::TargetOf(name.substr(0, name.size() - (sizeof kPartSuffix - 1)))) {
        ::unlink(path.c_str());
        removed = true;
      }
      ::close(fd);
      continue;
    }
    const std::optional<std::string> target = SafeCopy::TargetOf(name);
    if (!target) {  // not a copy's name: not ours to judge
      ::close(fd);
      continue;
    }
    LeftCopy left{path, *target, static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                  LeftCopy::File::Differs};
    const int file = ::open(target->c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat fst {};
    // Only ENOENT counts as gone; a file that cannot be opened for another reason stays Differs,
    // and its copy is kept.
    if (file < 0 && errno == ENOENT) {
      left.file = LeftCopy::File::Gone;
    } else if (file >= 0 && ::fstat(file, &fst) == 0 && S_ISREG(fst.st_mode) && SameBytes(fd, file)) {
      // The save was killed before it wrote anything: nothing to offer.
      ::unlink(path.c_str());
      removed = true;
      ::close(file);
      ::close(fd);
      continue;
    }
    if (file >= 0) ::close(file);
    ::close(fd);
    found.push_back(std::move(left));
  }
  if (removed) FlushFolder(folder);  // a removal lost comes back as the same leftover
  std::sort(found.begin(), found.end(), [](const LeftCopy& a, const LeftCopy& b) { return a.madeAtNs < b.madeAtNs; });
  return found;
}

bool RestoreLeftCopy(const LeftCopy& left, const std::string& copyFolder) {
  const int from = ::open(left.copy.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (from < 0) return false;
  FileSaver saver;
  bool ok = saver.Open(left.target, copyFolder);
  std::vector<char> buf(1 << 20);
  for (off_t at = 0; ok;) {
    const ssize_t n = ::pread(from, buf.data(), buf.size(), at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ok = false;
      break;
    }
    if (n == 0) break;
    ok = saver.Write(std::string_view(buf.data(), static_cast<std::size_t>(n)));
    at += n;
  }
  // Holds the reason across the close below; the saver's own error is preferred when it has one,
  // as errno may have changed since.
  int e = errno;
  if (ok && !saver.Commit()) ok = false, e = saver.Error();
  else if (!ok && saver.Error()) e = saver.Error();
  ::close(from);
  if (!ok) {
    errno = e;
    return false;
  }
  return DiscardLeftCopy(left);
}

bool DiscardLeftCopy(const LeftCopy& left) {
  // ENOENT passes, because a copy already gone is what was asked for.
  if (::unlink(left.copy.c_str()) != 0 && errno != ENOENT) return false;
  return FlushFolder(FolderOf(left.copy));
}

}  // namespace lumbrel
