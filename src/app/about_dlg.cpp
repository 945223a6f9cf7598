// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/about_dlg.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include "app/res_qt.h"
#include "res/about_box.h"

namespace lumbrel {

// Lays the about box out from a template whose rectangles are in dialog units, which depend on the
// font. The font must therefore be set before the loop, because ToPixels measures the dialog's
// current font for the items and for the final fixed size. Clicking the default button accepts the
// dialog.
CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
  const DialogTemplate& t = AboutBoxTemplate();
  // A modal frame with a caption and a system menu: no resizing, no help.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setWindowTitle(Str(t.caption));
  QFont font(Str(t.fontFace));
  font.setPointSize(t.fontPoints);
  setFont(font);
  setModal(true);
  for (const DialogItem& item : t.items) {
    const QRect r = ToPixels(item.rect);
    switch (item.kind) {
      case DialogItemKind::Icon: {
        auto* icon = new QLabel(this);
        icon->setObjectName(QStringLiteral("icon"));
        // The item's text holds the icon's resource number in digits. Only the position comes from
        // the template; the size stays 32 by 32 pixels.
        icon->setPixmap(LoadIcon(Str(item.text).toInt()).pixmap(32, 32));
        icon->setGeometry(QRect(r.topLeft(), QSize(32, 32)));
        break;
      }
      case DialogItemKind::Static: {
        auto* label = new QLabel(Str(item.text), this);
        label->setGeometry(r);
        break;
      }
      case DialogItemKind::DefaultButton: {
        auto* button = new QPushButton(Str(item.text), this);
        button->setGeometry(r);
        button->setDefault(true);
        button->setAutoDefault(true);
        connect(button, &QPushButton::clicked, this, &QDialog::accept);
        break;
      }
    }
  }
  setFixedSize(ToPixels(t.rect).size());
}

QRect CAboutDlg::ToPixels(const DialogRect& r) const {
  const QFontMetrics fm(font());
  const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  // The 52 letters' width over 26 is twice the average, so adding 1 and halving rounds it: 350 /
  // 26 = 13, (13 + 1) / 2 = 7.
  const int cx = (fm.horizontalAdvance(alphabet) / 26 + 1) / 2;  // average width, rounded
  const int cy = fm.height();
  // With cx 7, a width of 50 units gives 50 * 7 / 4 = 87 pixels, the fraction dropped.
  return QRect(r.x * cx / 4, r.y * cy / 8, r.width * cx / 4, r.height * cy / 8);
}

}  // namespace lumbrel
