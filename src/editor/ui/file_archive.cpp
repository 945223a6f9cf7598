// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ui/file_archive.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "file/freed_memory.h"
#include "file/state_folder.h"

namespace lumbrel {

bool FileLoadArchive::Open(const QString& path) {
  // Without O_NONBLOCK a FIFO would wait here for a writer forever; only a
  // regular file is read at all.
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (fd >= 0) ::close(fd);
    m_good = false;
    return false;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  m_stamp = FileStamp::From(st);
  m_good = m_file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
  if (!m_good) ::close(fd);
  return m_good;
}

bool FileLoadArchive::ReadString(std::string& line) {
  if (!m_good || m_file.atEnd()) return false;
  const QByteArray chunk = m_file.readLine();
  if (chunk.isEmpty()) {  // atEnd was false, so nothing read means a read error
    m_good = false;
    return false;
  }
  line.assign(chunk.constData(), static_cast<std::size_t>(chunk.size()));
  StripLineEnd(line);
  return true;
}

bool FileLoadArchive::ReadAll(TextPieces& bytes) {
  bytes = TextPieces();
  // Also makes each piece a block the system gets back once it is let go.
  ReturnFreedMemory();
  for (std::string piece; ReadPiece(piece);) bytes.Push(std::move(piece));
  return m_good;
}

bool FileLoadArchive::ReadPiece(std::string& piece) {
  if (!m_good) return false;
  char buf[1 << 16];
  // Read on until a piece is cut, so it is the one ReadAll would have.
  while (m_read.Pieces().size() < 2) {
    const qint64 n = m_file.read(buf, sizeof buf);
    if (n < 0) {
      m_good = false;
      m_read = TextPieces();
      return false;
    }
    if (n == 0) break;
    m_read.Append(std::string_view(buf, static_cast<std::size_t>(n)));
  }
  if (m_read.empty()) return false;
  piece = m_read.PopFront();
  return true;
}

bool FileStoreArchive::Open(const QString& path) {
  return m_saver.Open(QFile::encodeName(path).toStdString(), QFile::encodeName(SafeCopyFolder()).toStdString());
}

void FileStoreArchive::WriteString(std::string_view bytes) {
  if (!bytes.empty()) m_saver.Write(bytes);
}

bool FileStoreArchive::Commit() { return m_saver.Commit(); }

namespace {

// The system's reasons Qt has no words of its own for, said as Qt's
// Japanese says the others.
struct ErrorText {
  int error;
  const char* text;
};
const ErrorText kErrorTexts[] = {
    {EFBIG, "ファイルが大きすぎます"},
    {EROFS, "読み取り専用のファイルシステムです"},
    {EIO, "入出力エラーです"},
    {EDQUOT, "ディスク使用量の上限を超えました"},
    {EISDIR, "ﾌｫﾙﾀﾞです"},
    {ENOTDIR, "ﾌｫﾙﾀﾞではありません"},
    {EPERM, "この操作は許可されていません"},
    {EBUSY, "使用中です"},
};

}  // namespace

QString FileStoreArchive::ErrorString() const {
  const int e = m_saver.Error();
  if (e == 0) return {};
  for (const ErrorText& t : kErrorTexts)
    if (t.error == e) return QString::fromUtf8(t.text);
  // Qt's wording, in the user's language where Qt has one.
  return qt_error_string(e);
}

QString FileStoreArchive::KeptCopy() const { return QFile::decodeName(m_saver.KeptCopy().c_str()); }

QString SafeCopyFolder() { return QFile::decodeName(ProgramStateFolder().c_str()) + QStringLiteral("/save-copies"); }

}  // namespace lumbrel
