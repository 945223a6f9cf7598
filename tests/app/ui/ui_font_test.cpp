// SPDX-License-Identifier: GPL-3.0-or-later
// The UI's font: menus, status bar, message boxes and buttons read in a
// proportional Japanese face under every locale, while the text control and
// the completion list keep the faces the program names.
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "app/fonts.h"

namespace lumbrel {
namespace {

struct UiWidget {
  const char* name;
  std::function<std::unique_ptr<QWidget>()> make;
};

// Monospaced faces give "i" and "O" the same advance (IPAGothic does, though
// the font database does not mark it fixed pitch).
bool IsProportional(const QFont& font) {
  const QFontMetrics fm(font);
  return fm.horizontalAdvance(QStringLiteral("iiii")) < fm.horizontalAdvance(QStringLiteral("OOOO"));
}

const UiWidget kUiWidgets[] = {
    {"menu bar", [] { return std::make_unique<QMenuBar>(); }},
    {"menu", [] { return std::make_unique<QMenu>(); }},
    {"status bar", [] { return std::make_unique<QStatusBar>(); }},
    {"message box", [] { return std::make_unique<QMessageBox>(); }},
    {"push button", [] { return std::make_unique<QPushButton>(); }},
};

TEST(UiFont, WidgetsUseAProportionalJapaneseFace) {
  ASSERT_FALSE(UiFontFamily().isEmpty()) << "no proportional Japanese face installed";
  for (const UiWidget& w : kUiWidgets) {
    SCOPED_TRACE(w.name);
    const std::unique_ptr<QWidget> widget = w.make();
    // The database names a face in the locale's language where it can.
    EXPECT_EQ(QFontInfo(widget->font()).family().toStdString(),
              QFontInfo(QFont(UiFontFamily())).family().toStdString());
    EXPECT_TRUE(IsProportional(widget->font()));
    EXPECT_TRUE(QFontMetrics(widget->font()).inFontUcs4(U'開'));
  }
}

// A locale decides which face the platform offers first (under a Japanese
// one it is the monospaced IPAGothic), so the check above runs under each.
TEST(UiFont, ProportionalUnderJapaneseAndCLocales) {
  for (const char* locale : {"ja_JP.UTF-8", "C.UTF-8"}) {
    SCOPED_TRACE(locale);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("LANGUAGE"));
    env.insert(QStringLiteral("LANG"), QString::fromUtf8(locale));
    env.insert(QStringLiteral("LC_ALL"), QString::fromUtf8(locale));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess run;
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=UiFont.WidgetsUseAProportionalJapaneseFace")});
    ASSERT_TRUE(run.waitForFinished(60000));
    const QString out = QString::fromUtf8(run.readAll());
    EXPECT_EQ(run.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("[  PASSED  ] 1 test"))) << out.toStdString();
  }
}

// The text control's face and the completion list's stay as they are named.
TEST(UiFont, NamedFacesKeepTheirStandIns) {
  const struct {
    const char* face;
    const char* standIn;
    bool proportional;
  } cases[] = {{"ＭＳ ゴシック", "IPAGothic", false}, {"ＭＳ Ｐゴシック", "IPAPGothic", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.face);
    const QFont font(QString::fromUtf8(c.face));
    EXPECT_EQ(QFontInfo(font).family().toStdString(),
              QFontInfo(QFont(QString::fromUtf8(c.standIn))).family().toStdString());
    EXPECT_EQ(IsProportional(font), c.proportional);
  }
}

}  // namespace
}  // namespace lumbrel
