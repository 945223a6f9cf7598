// SPDX-License-Identifier: GPL-3.0-or-later
// Writes bytes over a file so that the file stays what it was: its other
// hard links, owner, group, mode and extended attributes, and a symbolic
// link stays a link to the same target (the target is written). A crash at
// any moment leaves the old file, the new file, or the old bytes in a safe
// copy.
//
// Two ways, chosen when the save opens:
// - Rename: when a new file renamed over the old one keeps all of the above
//   (one link, a regular file, a folder the saver may write, and an owner,
//   group, mode and attributes the new file can be given), the bytes go to
//   a nameless file in the same folder, which is flushed and renamed over
//   the old one on Commit. Until then the old file is untouched.
//   Where the rename is refused at Commit (EBUSY, EXDEV, EPERM: a file
//   mounted on its own, for one), the bytes go in place after all.
// - In place: otherwise, and for a file that is a mount point, the old
//   bytes are first copied to a SafeCopy in a folder of the user's own and
//   flushed, then the file itself is written, cut to length and flushed,
//   and the copy dropped. If writing fails, the old bytes are put back from
//   the copy; only if that fails too is the copy kept (KeptCopy). Without
//   such a folder nothing is written (NoSafeCopy).
// Special files (a device, a FIFO) are written in place without a copy.
//
// Plain POSIX, no Qt: bytes in, errno out.
#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>

#include "file/file_stamp.h"
#include "file/safe_copy.h"

namespace lumbrel {

class FileSaver {
 public:
  enum class Method { None, Rename, InPlace };

  FileSaver() = default;
  // An uncommitted save is abandoned: the old file stays as it was.
  ~FileSaver();
  FileSaver(const FileSaver&) = delete;
  FileSaver& operator=(const FileSaver&) = delete;

  // Gets ready to write `path`. Safe copies go into copyFolder (made if
  // missing, private to the user); never anywhere else.
  // False, with Error set, when the file cannot be saved at all; nothing
  // has changed then.
  bool Open(const std::string& path, const std::string& copyFolder);
  // Appends bytes; false once anything failed (sticky).
  bool Write(std::string_view bytes);
  // Makes the written bytes the file's and flushes them to the disk. False
  // if anything failed; then the old bytes are the file's again, or else in
  // KeptCopy().
  bool Commit();

  // errno of the first failure, 0 while none.
  int Error() const { return m_error; }
  Method GetMethod() const { return m_method; }
  // The file written: path with its symbolic links followed.
  const std::string& Target() const { return m_target; }
  // After a failed in-place save whose old bytes could not be put back: the
  // safe copy that holds them. Empty otherwise.
  const std::string& KeptCopy() const { return m_keptCopy; }
  // A save refused because the folder for safe copies could not be used.
  bool NoSafeCopy() const { return m_noSafeCopy; }
  // A failed Commit whose new bytes are the file's all the same, but may
  // not last: the disk did not confirm the rename.
  bool RenamedUnconfirmed() const { return m_renamedUnconfirmed; }
  // After a successful Commit: the file as written, taken from the
  // descriptor that wrote it.
  const FileStamp& Stamp() const { return m_stamp; }

 private:
  bool Fail(int error);
  bool OpenTemporary(bool replacing);
  std::string TemporaryPrefix() const;
  std::string TemporaryName(unsigned random) const;
  void DropStaleTemporaries() const;
  bool NameTemporary();
  void DropTemporary();
  bool MakeSafeCopy();
  bool CommitRename();
  bool CommitInPlaceAfterAll();
  bool CommitInPlace();
  void Abandon();

  std::string m_target;
  std::string m_folder;
  std::string m_copyFolder;
  SafeCopy m_copy;         // the old bytes while an in-place save runs
  std::string m_keptCopy;
  bool m_noSafeCopy = false;
  bool m_renamedUnconfirmed = false;
  FileStamp m_stamp;
  int m_fd = -1;           // the temporary (Rename) or the file itself (InPlace)
  bool m_special = false;  // a device or FIFO: written as it is
  bool m_namedTemporary = false;  // a named temporary: m_tempName exists
  std::string m_tempName;
  off_t m_written = 0;
  bool m_touched = false;  // in place: the file's bytes may differ from the copy's
  int m_error = 0;
  bool m_done = false;
  Method m_method = Method::None;
};

}  // namespace lumbrel
