// SPDX-License-Identifier: GPL-3.0-or-later
// Dialogs laid out as templates are: a font, a client size and control
// rectangles in dialog units, converted to pixels from the dialog font
// (x * average Latin letter width / 4, y * font height / 8).
#pragma once

#include <QDialog>
#include <QFont>
#include <QRect>

class QWidget;

namespace lumbrel {

struct DlgRect {
  int x, y, cx, cy;
};

class DialogUnits {
 public:
  explicit DialogUnits(const QFont& font);
  int X(int dlu) const;
  int Y(int dlu) const;
  QRect ToPixels(const DlgRect& r) const;
  int baseX() const { return m_baseX; }
  int baseY() const { return m_baseY; }

 private:
  int m_baseX;
  int m_baseY;
};

// The template's frame: title, font, a fixed client size, a caption with a
// close box and no other buttons.
void SetUpDialogFrame(QDialog& dlg, const char* title, const char* fontFace, int points, int cx, int cy);

// Places a control of the dialog at its template rectangle.
void PlaceControl(const QDialog& dlg, QWidget& control, const DlgRect& r);

}  // namespace lumbrel
