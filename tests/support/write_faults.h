// Ways to make writing fail for real, also when the tests run as root (who
// ignores permission bits): a file or folder that refuses writes, and a
// small file system that runs full. Each undoes itself when destroyed;
// Ready() is false, with Why() saying so, where the machine allows neither.
#pragma once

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

}  // namespace lumbrel::test
