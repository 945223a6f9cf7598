// SPDX-License-Identifier: GPL-3.0-or-later
// RunningCopyLock: which copy of the program owns the running-copy socket.
// The owner holds an exclusive flock on a file beside the socket for its
// whole life; the kernel lets it go when the process ends however it ends,
// so a lock nobody holds means nobody listens, and a held one means a live
// owner, even one that is stopped or busy. Paths are in the system's bytes.
#pragma once

#include <string>

namespace lumbrel {

class RunningCopyLock {
 public:
  enum class Result {
    Taken,  // this object holds it until Release() or its end
    Held,   // another process (or another open of it here) holds it
    Failed  // no lock can be had there; errno says why
  };

  RunningCopyLock() = default;
  ~RunningCopyLock();
  RunningCopyLock(const RunningCopyLock&) = delete;
  RunningCopyLock& operator=(const RunningCopyLock&) = delete;

  // Tries once, without waiting. The file is made 0600 when missing; one
  // that is not a regular file of the user's own (a link, another user's)
  // is not used.
  Result Take(const std::string& path);
  bool IsTaken() const { return m_fd >= 0; }
  void Release();

 private:
  int m_fd = -1;
};

}  // namespace lumbrel
