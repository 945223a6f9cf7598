// SPDX-License-Identifier: GPL-3.0-or-later
// The list of every open document window, which the Window menu's last
// entry opens once more windows are open than the menu lists: the active
// one selected, OK (or a double click) makes the chosen one active.
#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;

namespace lumbrel {

class CWindowListDlg : public QDialog {
  Q_OBJECT

 public:
  CWindowListDlg(const QStringList& titles, int current, QWidget* parent = nullptr);

  // The window chosen, as an index into the titles; -1 before OK.
  int Chosen() const { return m_chosen; }

  void accept() override;

 private:
  QListWidget* m_list;
  int m_chosen = -1;
};

}  // namespace lumbrel
