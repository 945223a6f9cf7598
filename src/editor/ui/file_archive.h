// SPDX-License-Identifier: GPL-3.0-or-later
// The line archives over files. Reading goes through QFile, and only a
// regular file is read; writing goes through FileSaver, so the file stays
// what it was and a failed save leaves the old bytes whole.
#pragma once

#include <QFile>
#include <QString>

#include "editor/html_text_file.h"
#include "editor/text_pieces.h"
#include "file/file_saver.h"
#include "file/file_stamp.h"

namespace lumbrel {

class FileLoadArchive : public LineArchive {
 public:
  bool Open(const QString& path);
  qint64 Size() const { return m_file.size(); }
  // The file opened, as it was when opened: taken from its descriptor.
  const FileStamp& Stamp() const { return m_stamp; }
  // Every byte of the file, for deciding its encoding; false (and the
  // archive bad) when reading failed part-way.
  bool ReadAll(TextPieces& bytes);
  // The next piece of the file as ReadAll cuts it; false at the end, or
  // when reading failed (the archive is then bad).
  bool ReadPiece(std::string& piece);
  QString ErrorString() const { return m_file.errorString(); }

  bool IsLoading() const override { return true; }
  bool ReadString(std::string& line) override;
  void WriteString(std::string_view) override {}
  bool Good() const override { return m_good; }

 private:
  QFile m_file;
  FileStamp m_stamp;
  bool m_good = true;
  TextPieces m_read;  // read and not yet handed out: never a whole piece more
};

class FileStoreArchive : public LineArchive {
 public:
  // Safe copies of files written in place go to SafeCopyFolder().
  bool Open(const QString& path);
  // Makes what was written the file's; false if anything failed, and then
  // the old bytes are the file's (or, failing that, in KeptCopy()).
  bool Commit();
  // The system's reason for the failure.
  QString ErrorString() const;
  // Where the old bytes are when a failed save could not put them back.
  QString KeptCopy() const;
  // Refused: no folder of the user's own could hold the safe copy.
  bool NoSafeCopy() const { return m_saver.NoSafeCopy(); }
  // Failed, though the new bytes are the file's: they may not last.
  bool RenamedUnconfirmed() const { return m_saver.RenamedUnconfirmed(); }
  // After Commit: the file as written.
  const FileStamp& Stamp() const { return m_saver.Stamp(); }

  bool IsLoading() const override { return false; }
  bool ReadString(std::string&) override { return false; }
  void WriteString(std::string_view bytes) override;
  bool Good() const override { return m_saver.Error() == 0; }

 private:
  FileSaver m_saver;
};

// The user's state folder for this program's safe copies:
// $XDG_STATE_HOME (else ~/.local/state), then the program's name, then
// "save-copies".
QString SafeCopyFolder();

}  // namespace lumbrel
