// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/recent_file_list.h"

#include <QFileInfo>
#include <QSettings>

namespace lumbrel {

namespace {

// Keeps the paths in memory and writes the whole list to the settings after each change. ReadList
// has to come first, since Add writes the list as it stands in memory and would replace the stored
// one. With no settings object the list works in memory only.
const char* const kGroup = "Recent File List";

bool SameFile(const QString& a, const QString& b) {
  const QString ca = QFileInfo(a).canonicalFilePath();
  const QString cb = QFileInfo(b).canonicalFilePath();
  // Canonical paths see through links but are empty for a file that does not exist; then the
  // absolute paths decide.
  if (!ca.isEmpty() && !cb.isEmpty()) return ca == cb;
  return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

}  // namespace

CRecentFileList::CRecentFileList(QSettings* settings, int size) : m_settings(settings), m_size(size) {}

void CRecentFileList::ReadList() {
  m_files.clear();
  if (!m_settings) return;
  m_settings->beginGroup(kGroup);
  for (int i = 1; i <= m_size; ++i) {
    const QString path = m_settings->value(QStringLiteral("File%1").arg(i)).toString();
    // Gaps close up: File1 and File3 alone become entries 0 and 1, and the next write names them
    // File1 and File2.
    if (!path.isEmpty()) m_files.append(path);
  }
  m_settings->endGroup();
}

void CRecentFileList::WriteList() const {
  if (!m_settings) return;
  m_settings->beginGroup(kGroup);
  for (int i = 1; i <= m_size; ++i) {
    const QString key = QStringLiteral("File%1").arg(i);
    // Keys past the end of the list are removed, or dropped entries would come back at the next
    // read.
    if (i <= m_files.size())
      m_settings->setValue(key, m_files[i - 1]);
    else
      m_settings->remove(key);
  }
  m_settings->endGroup();
  m_settings->sync();
}

void CRecentFileList::Add(const QString& path) {
  const QString absolute = QFileInfo(path).absoluteFilePath();
  for (int i = 0; i < m_files.size(); ++i) {
    if (SameFile(m_files[i], absolute)) {
      m_files.removeAt(i);
      break;
    }
  }
  m_files.prepend(absolute);
  while (m_files.size() > m_size) m_files.removeLast();
  WriteList();
}

void CRecentFileList::Remove(int index) {
  if (index < 0 || index >= m_files.size()) return;
  m_files.removeAt(index);
  WriteList();
}

}  // namespace lumbrel
