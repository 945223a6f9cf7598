// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/fonts.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>

namespace lumbrel {

namespace {

struct Substitution {
  const char* face;
  const char* stand_in;
};

constexpr Substitution kSubstitutions[] = {
    {"ＭＳ ゴシック", "IPAGothic"},
    {"ＭＳ Ｐゴシック", "IPAPGothic"},
};

// Best first. Never IPAGothic: it is monospaced, and under a Japanese locale
// the platform's sans-serif resolves to it, so "O" reads as "0".
constexpr const char* kUiFaces[] = {"Noto Sans CJK JP", "IPAPGothic"};

}  // namespace

void RegisterFontSubstitutions() {
  for (const Substitution& s : kSubstitutions)
    QFont::insertSubstitution(QString::fromUtf8(s.face), QString::fromUtf8(s.stand_in));
}

QString UiFontFamily() {
  for (const char* face : kUiFaces)
    if (QFontDatabase::hasFamily(QString::fromUtf8(face))) return QString::fromUtf8(face);
  return {};
}

void UseUiFont() {
  const QString family = UiFontFamily();
  if (family.isEmpty()) return;
  QFont font = QApplication::font();
  font.setFamilies({family});
  // Replaces the per-class fonts of the platform theme (menus, message boxes) too.
  QApplication::setFont(font);
}

}  // namespace lumbrel
