// SPDX-License-Identifier: GPL-3.0-or-later
#include "insert/ui/dialog_template.h"

#include <QFontMetrics>
#include <QWidget>

namespace lumbrel {

// Converts dialog units to pixels using sizes measured from a font. The frame has to be set up
// before controls are placed, because placing measures the font the dialog holds at that moment.
DialogUnits::DialogUnits(const QFont& font) {
  const QFontMetrics fm(font);
  // The rounded average width of the 52 Latin letters, as the platform
  // measures its dialog base unit.
  const int letters =
      fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  // Dividing by 26 gives twice the average, which is then halved with rounding: a total of 338
  // gives 13, then 7.
  m_baseX = (letters / 26 + 1) / 2;
  m_baseY = fm.height();
}

// Rounded like the platform's MulDiv.
int DialogUnits::X(int dlu) const { return (dlu * m_baseX * 2 + 4) / 8; }
int DialogUnits::Y(int dlu) const { return (dlu * m_baseY * 2 + 8) / 16; }

QRect DialogUnits::ToPixels(const DlgRect& r) const { return QRect(X(r.x), Y(r.y), X(r.cx), Y(r.cy)); }

void SetUpDialogFrame(QDialog& dlg, const char* title, const char* fontFace, int points, int cx, int cy) {
  dlg.setWindowTitle(QString::fromUtf8(title));
  QFont font(QString::fromUtf8(fontFace));
  font.setPointSize(points);
  dlg.setFont(font);
  dlg.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                     Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  const DialogUnits du(font);
  dlg.setFixedSize(du.X(cx), du.Y(cy));
}

void PlaceControl(const QDialog& dlg, QWidget& control, const DlgRect& r) {
  control.setGeometry(DialogUnits(dlg.font()).ToPixels(r));
}

}  // namespace lumbrel
