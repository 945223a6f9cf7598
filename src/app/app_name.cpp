// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/app_name.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace lumbrel {

// Cuts only the last extension from the program's path, so "a.b.exe" gives "a.b"; without a path,
// Qt's name serves.
QString AppName() {
  const QString path = QCoreApplication::applicationFilePath();
  if (path.isEmpty()) return QCoreApplication::applicationName();
  return QFileInfo(path).completeBaseName();
}

}  // namespace lumbrel
