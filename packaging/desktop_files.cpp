// SPDX-License-Identifier: GPL-3.0-or-later
// Writes what an installed copy shows the desktop: the application's menu
// entry (which also offers it for HTML files) and its icon in the hicolor
// theme's sizes, pixel-doubled from the 16 and 32 pixel pictures.
// Usage: lumbrel_desktop_files DESTINATION-SHARE-DIR INSTALLED-PROGRAM
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <cstdio>

#include "app/res_qt.h"
#include "res/command_table.h"
#include "res/pictures.h"
#include "res/shell_registration.h"

namespace {

bool Write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return QDir().mkpath(QFileInfo(path).absolutePath()) && f.open(QIODevice::WriteOnly) &&
         f.write(bytes) == bytes.size();
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s SHARE-DIR PROGRAM\n", argv[0]);
    return 2;
  }
  using namespace lumbrel;
  const QDir share(QFile::decodeName(argv[1]));
  const std::string entry = InstalledDesktopEntry(argv[2]);
  const QString entryPath = share.filePath("applications/" + Str(kInstalledDesktopFileId));
  if (!Write(entryPath, QByteArray::fromStdString(entry))) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(entryPath));
    return 1;
  }
  for (int size : {16, 32, 48, 64, 128, 256}) {
    const int from = size % 32 == 0 ? 32 : 16;  // whole multiples stay sharp
    const QImage image = PictureImage(IconPicture(IDR_MAINFRAME, from))
                             .scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const QString path = share.filePath(QStringLiteral("icons/hicolor/%1x%1/apps/%2.png")
                                            .arg(size)
                                            .arg(Str(kInstalledIconName)));
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !image.save(path, "PNG")) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
      return 1;
    }
  }
  return 0;
}
