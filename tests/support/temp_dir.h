// SPDX-License-Identifier: GPL-3.0-or-later
// A fresh directory under the system's temp directory, removed with the
// object, for tests that need real files. Never inside the source tree.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace lumbrel::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return m_path; }
  // The directory as a prefix for file names: with a trailing '/'.
  std::string Prefix() const { return m_path.string() + "/"; }
  // Writes `bytes` to the file `name` inside the directory, replacing it.
  void Write(const std::string& name, std::string_view bytes) const;

 private:
  std::filesystem::path m_path;
};

// A file's bytes, or "<missing>" when it cannot be read.
std::string ReadFileBytes(const std::string& path);
// Writes over the file where it is (so its links stay), or makes it.
void OverwriteFile(const std::string& path, std::string_view bytes);

// Makes `dir` the process's current directory until destroyed.
class ScopedCurrentDir {
 public:
  explicit ScopedCurrentDir(const std::filesystem::path& dir);
  ~ScopedCurrentDir();
  ScopedCurrentDir(const ScopedCurrentDir&) = delete;
  ScopedCurrentDir& operator=(const ScopedCurrentDir&) = delete;

 private:
  std::filesystem::path m_previous;
};

}  // namespace lumbrel::test
