#include "editor/ui/file_archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

bool FileStoreArchive::Open(const QString& path) {
  m_file.setFileName(path);
  m_good = m_file.open(QIODevice::WriteOnly);
  return m_good;
}

void FileStoreArchive::WriteString(std::string_view bytes) {
  if (!m_good || bytes.empty()) return;
  const qint64 size = static_cast<qint64>(bytes.size());
  if (m_file.write(bytes.data(), size) != size) {
    m_good = false;
    m_error = m_file.errorString();  // before cancelling overwrites it
  }
}

bool FileStoreArchive::Commit() {
  if (!m_good) {
    m_file.cancelWriting();
    m_file.commit();  // discards the temporary file; the old file stays
    return false;
  }
  m_good = m_file.commit();
  if (!m_good) m_error = m_file.errorString();
  return m_good;
}

}  // namespace lumbrel
