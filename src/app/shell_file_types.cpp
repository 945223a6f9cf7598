// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell_file_types.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <optional>

#include "app/res_qt.h"
#include "res/command_table.h"
#include "res/shell_registration.h"

namespace lumbrel {

namespace {

// Writes the file only when its bytes change; false when it cannot.
bool WriteIfChanged(const QString& path, const QByteArray& bytes) {
  QFile existing(path);
  // A file that is missing or cannot be opened counts as changed and goes on to the write.
  if (existing.open(QIODevice::ReadOnly) && existing.readAll() == bytes) return true;
  existing.close();
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
  // The bytes go to a temporary file that replaces the old one only in commit(), so a failure
  // leaves the old file whole. commit() also returns false after a failed write, which is why
  // write() is not checked.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write(bytes);
  return file.commit();
}

// nullopt when the file exists but cannot be read: it is then left alone.
std::optional<QByteArray> ReadAll(const QString& path) {
  // A missing file reads as empty text, so the association can start a new list.
  if (!QFileInfo::exists(path)) return QByteArray();
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  return f.readAll();
}

}  // namespace

void RegisterShellFileTypes(const QString& programPath) {
  const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  if (data.isEmpty() || config.isEmpty()) return;

  const QString desktopId = Str(DesktopFileId());
  const QByteArray entry = QByteArray::fromStdString(DesktopEntry(programPath.toStdString()));
  // The entry goes first: if it cannot be written, mimeapps.list is not made to name it. An
  // unchanged entry returns true, so the later steps still run.
  if (!WriteIfChanged(QDir(data).filePath(QStringLiteral("applications/") + desktopId), entry)) return;

  for (int size : {32, 16}) {
    // Both %1 marks take the size, so 32 gives icons/hicolor/32x32/apps.
    const QString icon = QDir(data).filePath(QStringLiteral("icons/hicolor/%1x%1/apps/%2.png")
                                                 .arg(size)
                                                 .arg(Str(DesktopIconName())));
    // Only presence is checked, so an icon already there is kept whatever it shows. A failed save
    // does not stop the association below.
    if (!QFileInfo::exists(icon)) {
      QDir().mkpath(QFileInfo(icon).absolutePath());
      PictureImage(IconPicture(IDR_LUMBRELTYPE, size)).save(icon, "PNG");
    }
  }

  const QString mimeapps = QDir(config).filePath(QStringLiteral("mimeapps.list"));
  const std::optional<QByteArray> before = ReadAll(mimeapps);
  // Going on as if the list were empty could replace the user's other associations with this one
  // alone.
  if (!before) return;
  const std::string after = AddMimeAssociation(before->toStdString(), kHtmlMimeType, DesktopFileId());
  if (after != before->toStdString()) WriteIfChanged(mimeapps, QByteArray::fromStdString(after));
}

}  // namespace lumbrel
