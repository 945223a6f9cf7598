#include "editor/ui/file_archive.h"

namespace lumbrel {

bool FileLoadArchive::Open(const QString& path) {
  m_file.setFileName(path);
  m_good = m_file.open(QIODevice::ReadOnly);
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
