// The Qt tests' main: an offscreen QApplication, the program's fonts, then
// every test. A modal window that nobody answers within
// a few seconds fails the test and is closed, so a forgotten dialog never
// hangs the run.
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <cstdlib>
#include <gtest/gtest.h>

#include "app/fonts.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  lumbrel::RegisterFontSubstitutions();
  lumbrel::UseUiFont();
  testing::InitGoogleTest(&argc, argv);

  QPointer<QWidget> modal;
  QElapsedTimer openFor;
  QTimer watchdog;
  QObject::connect(&watchdog, &QTimer::timeout, [&] {
    QWidget* now = QApplication::activeModalWidget();
    if (now != modal) {
      modal = now;
      openFor.start();
      return;
    }
    if (modal && openFor.elapsed() > 10000) {
      ADD_FAILURE() << "a modal window was left open: " << modal->windowTitle().toStdString();
      if (auto* d = qobject_cast<QDialog*>(modal.data())) d->reject();
      else modal->close();
      modal = nullptr;
    }
  });
  watchdog.start(500);
  return RUN_ALL_TESTS();
}
