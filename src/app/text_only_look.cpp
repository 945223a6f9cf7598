// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/text_only_look.h"

#include <QApplication>
#include <QProxyStyle>
#include <QStyleFactory>

namespace lumbrel {

namespace {

// Wraps the application's current style in a proxy that answers one hint itself, the one for icons
// on dialog buttons, and passes other hints on to the wrapped style, while an application
// attribute covers the menus.
class TextOnlyStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

}  // namespace

void UseTextOnlyLook() {
  QApplication::setAttribute(Qt::AA_DontShowIconsInMenus);
  QStyle* current = QApplication::style();
  // With the proxy already in use, a further call stops here instead of wrapping it again.
  if (!current || dynamic_cast<TextOnlyStyle*>(current)) return;
  // The style in use stays; only its hint changes.
  QApplication::setStyle(new TextOnlyStyle(QStyleFactory::create(current->name())));
}

}  // namespace lumbrel
