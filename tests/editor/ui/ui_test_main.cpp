// The Qt tests' main: an offscreen QApplication, the program's font
// substitutions, then every test.
#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

#include "app/fonts.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  lumbrel::RegisterFontSubstitutions();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
