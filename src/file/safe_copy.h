// SPDX-License-Identifier: GPL-3.0-or-later
// SafeCopy: the old bytes of a file about to be written where it is, kept
// whole in a folder of the user's own until the new bytes are on the disk.
// The copy is read from the very descriptor that will be written, is made
// nameless and given its name only when whole (or, where the file system
// has no nameless files, under a ".part" name first), never takes a name
// that exists, and stays locked while its save runs, so that a start of
// the program can tell a copy left by a crash from one in use.
//
// A copy's name is the file's full path with "%" written "%25" and "/"
// written "%2F", then "~" and a random number: one name per file and save,
// which says whose old bytes it holds.
//
// Plain POSIX, no Qt.
#pragma once

#include <optional>
#include <string>
#include <sys/types.h>

namespace lumbrel {

class SafeCopy {
 public:
  SafeCopy() = default;
  ~SafeCopy();
  SafeCopy(const SafeCopy&) = delete;
  SafeCopy& operator=(const SafeCopy&) = delete;

  // Copies everything open on `fd` (read from its start) into a new copy
  // for `target` in `folder`, which is made if missing and must be the
  // user's own. False with errno set when no whole copy could be made; then
  // nothing is left behind.
  bool Make(int fd, const std::string& target, const std::string& folder);
  bool Made() const { return m_fd >= 0; }
  const std::string& Path() const { return m_path; }
  // Writes the copy's bytes over `fd` from its start, cut to their length
  // and flushed.
  bool PutBack(int fd) const;
  // The save is over and the file whole: the copy goes.
  void Drop();
  // The copy stays for the user; it is no longer locked.
  void Keep();

  // The file whose old bytes a copy by that name holds; nullopt for a name
  // no copy has.
  static std::optional<std::string> TargetOf(const std::string& name);
  // The name a copy of `target` gets, `unique` told apart.
  static std::string NameFor(const std::string& target, unsigned long long unique);

 private:
  void Close();

  int m_fd = -1;
  std::string m_path;
};

// Copies the bytes open on `from` from its start onto `to` from its start,
// and cuts `to` to their length; the number copied in `copied`.
bool CopyWhole(int from, int to, off_t& copied);

}  // namespace lumbrel
