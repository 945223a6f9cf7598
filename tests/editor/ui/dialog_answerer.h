// SPDX-License-Identifier: GPL-3.0-or-later
// Answers the modal dialogs that come up while it lives, as a user would:
// message boxes are read and closed with the next queued button (the one
// whose text starts with the queued label), or with OK when none is queued
// or the box has no such button; colour dialogs take the next
// queued answer (a colour and OK, or Cancel), or Cancel with none queued.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QMessageBox>
#include <QTimer>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "editor/edit_surface.h"

namespace lumbrel::test {

class DialogAnswerer {
 public:
  DialogAnswerer() {
    QObject::connect(&m_timer, &QTimer::timeout, [this] { AnswerOpenDialog(); });
    m_timer.start(2);
  }

  void QueueColours(const std::vector<std::optional<COLORREF>>& answers) {
    m_colours.assign(answers.begin(), answers.end());
    colourDialogs = 0;
  }

  void QueueButtons(const std::vector<std::string>& labels) { m_buttons.assign(labels.begin(), labels.end()); }

  struct Box {
    std::string caption;
    std::string text;
    bool hasIcon;
    int buttons;
  };
  std::vector<Box> boxes;
  int colourDialogs = 0;

  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const Box& b : boxes) out.push_back(b.text);
    return out;
  }

 private:
  void AnswerOpenDialog() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) return;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      // The text as written, without the line breaks the box was given.
      boxes.push_back({box->windowTitle().toStdString(), box->text().remove(QChar::LineSeparator).toStdString(),
                       box->icon() != QMessageBox::NoIcon, static_cast<int>(box->buttons().size())});
      if (!m_buttons.empty()) {
        const QString label = QString::fromStdString(m_buttons.front());
        m_buttons.pop_front();
        for (QAbstractButton* b : box->buttons())
          if (b->text().startsWith(label)) return b->click();
      }
      if (QAbstractButton* ok = box->button(QMessageBox::Ok)) ok->click();
      else box->reject();
    } else if (auto* colours = qobject_cast<QColorDialog*>(modal)) {
      ++colourDialogs;
      if (m_colours.empty() || !m_colours.front()) {
        if (!m_colours.empty()) m_colours.pop_front();
        colours->reject();
        return;
      }
      const COLORREF c = *m_colours.front();
      m_colours.pop_front();
      colours->setCurrentColor(QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
      colours->accept();
    }
  }

  QTimer m_timer;
  std::deque<std::optional<COLORREF>> m_colours;
  std::deque<std::string> m_buttons;
};

}  // namespace lumbrel::test
