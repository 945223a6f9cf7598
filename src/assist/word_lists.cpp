// SPDX-License-Identifier: GPL-3.0-or-later
#include "assist/word_lists.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

namespace lumbrel {

std::string ProgramDirectory() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || !exe.has_parent_path()) return {};
  std::string dir = exe.parent_path().string();
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

WordList SplitWordList(std::string_view bytes) {
  // The reader sees the bytes followed by one NUL; `size` is that NUL's index.
  WordList list;
  const std::size_t size = bytes.size();
  std::size_t i = 0;
  while (i < size && bytes[i] != '\0') {
    std::size_t j = i;
    while (j < size && bytes[j] != '\r' && bytes[j] != '\0') ++j;
    list.emplace_back(bytes.substr(i, j - i));
    if (j == size || bytes[j] == '\0') break;
    // The CR and whatever byte follows it; past the NUL means done.
    i = j + 2;
  }
  return list;
}

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// The whole file, or nothing when it cannot be read or is not a regular
// file (a FIFO would block start-up waiting for a writer; a directory opens
// but does not read).
std::optional<std::string> ReadWholeFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  std::unique_ptr<std::FILE, FileCloser> f(::fdopen(fd, "rb"));
  if (!f) {
    ::close(fd);
    return std::nullopt;
  }
  std::string bytes;
  char chunk[65536];
  std::size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f.get())) > 0) bytes.append(chunk, n);
  if (std::ferror(f.get())) return std::nullopt;
  return bytes;
}

}  // namespace

void LoadWordList(const std::string& dir, const std::string& fileName, WordList& list,
                  const MessageFn& showMessage) {
  list.clear();
  const std::optional<std::string> bytes = ReadWholeFile(dir + fileName);
  if (!bytes) {
    if (showMessage) showMessage(fileName + "がありません。");
    return;
  }
  list = SplitWordList(*bytes);
}

}  // namespace lumbrel
