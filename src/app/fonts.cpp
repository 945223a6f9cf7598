#include "app/fonts.h"

#include <QFont>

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

}  // namespace

void RegisterFontSubstitutions() {
  for (const Substitution& s : kSubstitutions)
    QFont::insertSubstitution(QString::fromUtf8(s.face), QString::fromUtf8(s.stand_in));
}

}  // namespace lumbrel
