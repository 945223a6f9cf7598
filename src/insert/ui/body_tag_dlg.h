// SPDX-License-Identifier: GPL-3.0-or-later
// CBodyTagDlg (template 133): the six BODY attributes, five of them with a
// colour button that writes the picked colour as "#RRGGBB" into its field.
// Made anew for every use, so it always opens empty.
#pragma once

#include <QDialog>
#include <array>

#include "insert/body_tag.h"
#include "insert/html_color.h"

class QLineEdit;
class QPushButton;

namespace lumbrel {

class CBodyTagDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CBodyTagDlg(ColorPicker& picker, QWidget* parent = nullptr);

  // The held strings, filled at OK.
  const BodyTagValues& values() const { return m_values; }

  QLineEdit* field(int index) const { return m_edits[index]; }
  QPushButton* colorButton(int index) const { return m_buttons[index]; }

  void accept() override;

 private:
  void OnColorButton(int index);

  ColorPicker& m_picker;
  BodyTagValues m_values;
  std::array<QLineEdit*, kBodyFieldCount> m_edits{};
  std::array<QPushButton*, kBodyFieldCount> m_buttons{};  // nullptr for BACKGROUND
};

}  // namespace lumbrel
