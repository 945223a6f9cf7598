#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <csignal>
#include <cstring>
#include <memory>

#include "app/fonts.h"
#include "app/lumbrel_app.h"

namespace {

// --help and --version answer without a display.
bool AsksOnlyForText(int argc, char* argv[]) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--") == 0) return false;
    for (const char* s : {"-h", "--help", "-?", "--help-all", "-v", "--version"})
      if (std::strcmp(argv[i], s) == 0) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char* argv[]) {
  // A write past the file-size limit (ulimit -f) then fails with EFBIG and
  // the save reports it, instead of the signal ending the program.
  std::signal(SIGXFSZ, SIG_IGN);
  std::unique_ptr<QCoreApplication> qapp;
  if (AsksOnlyForText(argc, argv))
    qapp = std::make_unique<QCoreApplication>(argc, argv);
  else
    qapp = std::make_unique<QApplication>(argc, argv);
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
  if (!app.InitInstance(qapp->arguments())) return app.ExitCode();
  return qapp->exec();
}
