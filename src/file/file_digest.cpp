// SPDX-License-Identifier: GPL-3.0-or-later
#include "file/file_digest.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <vector>

namespace lumbrel {

namespace {

using Context = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

// Null when either the allocation or the SHA-256 setup fails, so callers have one thing to test.
Context NewContext() {
  Context c(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  if (c && EVP_DigestInit_ex(c.get(), EVP_sha256(), nullptr) != 1) c.reset();
  return c;
}

// Ends the hash; the length must fill `out` exactly, or the digest does not count.
bool Finish(EVP_MD_CTX* c, Sha256& out) {
  unsigned int n = 0;
  return EVP_DigestFinal_ex(c, out.data(), &n) == 1 && n == out.size();
}

}  // namespace

std::optional<FileDigest> DigestFile(const std::string& path) {
  // Taken before the open: if another file takes the path in between, the inode check below
  // refuses it.
  const FileStamp before = FileStamp::Of(path);
  // Without O_NONBLOCK, opening a FIFO that has no writer would hang before S_ISREG could turn it
  // down.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  std::optional<FileDigest> result;
  struct stat st {};
  Context c = NewContext();
  // The stamps are the path's, as the document's are; the descriptor must
  // be the file they describe.
  if (c && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && before.exists &&
      static_cast<std::uint64_t>(st.st_ino) == before.inode && static_cast<std::uint64_t>(st.st_dev) == before.device) {
    std::vector<char> buf(1 << 20);
    bool ok = true;
    for (;;) {
      const ssize_t n = ::read(fd, buf.data(), buf.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        // Zero is the end of the file; a read error leaves only part hashed, which gives no
        // digest.
        ok = n == 0;
        break;
      }
      ok = EVP_DigestUpdate(c.get(), buf.data(), static_cast<std::size_t>(n)) == 1;
      if (!ok) break;
    }
    FileDigest d;
    if (ok && Finish(c.get(), d.sha256)) {
      // Stamped again after the last read, so a write or rename during the loop shows as a
      // difference.
      d.stamp = FileStamp::Of(path);
      if (d.stamp == before) result = d;
    }
  }
  ::close(fd);
  return result;
}

// One update here gives the same digest as DigestFile's 1 MiB chunks over equal bytes.
Sha256 DigestBytes(std::string_view bytes) {
  Sha256 out{};
  Context c = NewContext();
  if (c && EVP_DigestUpdate(c.get(), bytes.data(), bytes.size()) == 1) Finish(c.get(), out);
  return out;
}

}  // namespace lumbrel
