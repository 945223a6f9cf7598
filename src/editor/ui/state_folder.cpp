// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ui/state_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace lumbrel {

QString ProgramStateFolder() {
  QString state = qEnvironmentVariable("XDG_STATE_HOME");
  // An unset variable reads as an empty string, which is not absolute, so it takes the fallback
  // too.
  if (!QDir::isAbsolutePath(state)) state = QDir::homePath() + QStringLiteral("/.local/state");
  const QString program = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
  // The application name serves only when the file name yields no base.
  return state + QLatin1Char('/') + (program.isEmpty() ? QCoreApplication::applicationName() : program);
}

}  // namespace lumbrel
