// SPDX-License-Identifier: GPL-3.0-or-later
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
#include <filesystem>
#include <gtest/gtest.h>

#include "app/fonts.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // What the program keeps in the user's state folder (safe copies of
  // files being saved, recovery journals) stays out of the real home.
  char state[] = "/tmp/lumbrel-ui-tests-state-XXXXXX";
  if (mkdtemp(state)) setenv("XDG_STATE_HOME", state, 1);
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
  const int result = RUN_ALL_TESTS();
  std::error_code ec;
  std::filesystem::remove_all(state, ec);
  return result;
}
