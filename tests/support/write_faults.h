// SPDX-License-Identifier: GPL-3.0-or-later
// Ways to make writing fail for real, also when the tests run as root (who
// ignores permission bits): a file or folder that refuses writes, a small
// file system that runs full, and a cap on the size of files written. Each
// undoes itself when destroyed; Ready() is false, with Why() saying so,
// where the machine does not allow it. And users of the test's own, for
// files that belong to someone else.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <string>

namespace lumbrel::test {

class WriteProtected {
 public:
  // Others get the permission bits taken away; root gets the file system's
  // immutable flag, or else a read-only bind mount of the path onto itself.
  explicit WriteProtected(const std::string& path);
  ~WriteProtected();
  WriteProtected(const WriteProtected&) = delete;
  WriteProtected& operator=(const WriteProtected&) = delete;

  bool Ready() const { return m_ready; }
  const std::string& Why() const { return m_why; }

 private:
  enum class Undo { Nothing, Mode, Immutable, Unmount } m_undo = Undo::Nothing;
  std::string m_path;
  unsigned m_mode = 0;
  bool m_ready = false;
  std::string m_why;
};

class SmallFileSystem {
 public:
  // A tmpfs of `bytes` mounted on the folder `path` (made if missing).
  SmallFileSystem(const std::string& path, unsigned long bytes);
  ~SmallFileSystem();
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;

  bool Ready() const { return m_ready; }
  const std::string& Why() const { return m_why; }

 private:
  std::string m_path;
  bool m_ready = false;
  std::string m_why;
};

// Caps the size of any file this process writes (ulimit -f), with SIGXFSZ
// ignored as the program ignores it, so a write past it fails with EFBIG.
class FileSizeCap {
 public:
  explicit FileSizeCap(rlim_t bytes);
  ~FileSizeCap();
  FileSizeCap(const FileSizeCap&) = delete;
  FileSizeCap& operator=(const FileSizeCap&) = delete;

 private:
  rlimit m_old{};
  void (*m_oldHandler)(int) = nullptr;
};

// A user made with useradd for the test's life, with a group of its own;
// needs root.
class TestUser {
 public:
  explicit TestUser(const std::string& stem);
  ~TestUser();
  TestUser(const TestUser&) = delete;
  TestUser& operator=(const TestUser&) = delete;

  bool Ready() const { return m_ready; }
  const std::string& Why() const { return m_why; }
  uid_t Uid() const { return m_uid; }
  gid_t Gid() const { return m_gid; }

 private:
  std::string m_name;
  uid_t m_uid = 0;
  gid_t m_gid = 0;
  bool m_ready = false;
  std::string m_why;
};

}  // namespace lumbrel::test
