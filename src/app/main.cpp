// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <csignal>
#include <memory>

#include "app/command_line.h"
#include "app/fonts.h"
#include "app/lumbrel_app.h"

int main(int argc, char* argv[]) {
  // A write past the file-size limit (ulimit -f) then fails with EFBIG and
  // the save reports it, instead of the signal ending the program.
  std::signal(SIGXFSZ, SIG_IGN);
  const QStringList fileNames = lumbrel::EndAndFileNames(argc, argv);
  int qtArgc = lumbrel::ArgumentsBeforeEnd(argc, argv);
  std::unique_ptr<QCoreApplication> qapp;
  if (lumbrel::AsksOnlyForText(argc, argv))
    qapp = std::make_unique<QCoreApplication>(qtArgc, argv);
  else
    qapp = std::make_unique<QApplication>(qtArgc, argv);
  QCoreApplication::setApplicationVersion(QStringLiteral(LUMBREL_VERSION));
  // The standard dialogs speak Japanese, as the rest of the program does.
  QTranslator qtTranslator;
  if (qtTranslator.load(QLocale(QLocale::Japanese), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    qapp->installTranslator(&qtTranslator);
  if (qobject_cast<QApplication*>(qapp.get())) {
    lumbrel::RegisterFontSubstitutions();
    lumbrel::UseUiFont();
  }

  lumbrel::CLumbrelApp app;
  if (!app.InitInstance(qapp->arguments() + fileNames)) return app.ExitCode();
  return qapp->exec();
}
