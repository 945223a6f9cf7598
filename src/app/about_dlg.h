// SPDX-License-Identifier: GPL-3.0-or-later
// CAboutDlg: the about box, laid out from dialog template 100.
#pragma once

#include <QDialog>
#include <QRect>

namespace lumbrel {

struct DialogRect;

class CAboutDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CAboutDlg(QWidget* parent = nullptr);

  // Dialog units to pixels in the dialog's font.
  QRect ToPixels(const DialogRect& r) const;
};

}  // namespace lumbrel
