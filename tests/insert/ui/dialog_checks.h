// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers for the dialog tests: a message box answerer that records and
// closes every modal QMessageBox while it lives, and layout checks.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QCheckBox>
#include <QTimer>
#include <QWidget>
#include <string>
#include <vector>

namespace lumbrel::test {

struct SeenMessage {
  std::string text;
  std::string caption;
  bool hasIcon;
  int buttons;
};

class MessageBoxAnswerer {
 public:
  MessageBoxAnswerer() {
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible()) return;
      seen.push_back({box->text().toStdString(), box->windowTitle().toStdString(),
                      box->icon() != QMessageBox::NoIcon, static_cast<int>(box->buttons().size())});
      box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click() : box->accept();
    });
    m_timer.start(5);
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const auto& m : seen) out.push_back(m.text);
    return out;
  }
  std::vector<SeenMessage> seen;

 private:
  QTimer m_timer;
};

// Every caption fits its control and every control lies inside the dialog:
// what a user would see as clipped text or a control hanging off the edge.
inline std::vector<std::string> LayoutFaults(const QDialog& dlg) {
  std::vector<std::string> faults;
  const QRect inside(QPoint(0, 0), dlg.size());
  for (QWidget* w : dlg.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (!w->isVisibleTo(&dlg)) continue;
    QString text;
    int padding = 0;
    if (auto* l = qobject_cast<QLabel*>(w)) {
      text = l->text();
    } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
      text = c->text();
      padding = 20;  // the box itself
    } else if (auto* b = qobject_cast<QPushButton*>(w)) {
      text = b->text();
      padding = 4;
    }
    text.remove(QLatin1Char('&'));
    const int need = QFontMetrics(w->font()).horizontalAdvance(text) + padding;
    if (!text.isEmpty() && need > w->width())
      faults.push_back(text.toStdString() + " needs " + std::to_string(need) + " px, has " +
                       std::to_string(w->width()));
    if (!inside.contains(w->geometry()))
      faults.push_back(w->objectName().toStdString() + " " + text.toStdString() + " outside the dialog");
  }
  return faults;
}

// The focus chain from `first`, as Tab walks it.
inline std::vector<QWidget*> TabChain(QWidget* first) {
  std::vector<QWidget*> chain;
  QWidget* w = first;
  do {
    if (w->focusPolicy() & Qt::TabFocus) chain.push_back(w);
    w = w->nextInFocusChain();
  } while (w && w != first && chain.size() < 64);
  return chain;
}

}  // namespace lumbrel::test
