// SPDX-License-Identifier: GPL-3.0-or-later
// CRecentFileList: the recent-files list, most recent first, kept in the
// settings store (group "Recent File List", keys File1 to File4).
#pragma once

#include <QStringList>

class QSettings;

namespace lumbrel {

class CRecentFileList {
 public:
  CRecentFileList(QSettings* settings, int size);

  void ReadList();
  void WriteList() const;
  // Puts the file first; a file already listed moves up, the oldest drops off.
  void Add(const QString& path);
  void Remove(int index);
  const QStringList& Files() const { return m_files; }

 private:
  QSettings* m_settings;
  int m_size;
  QStringList m_files;
};

}  // namespace lumbrel
