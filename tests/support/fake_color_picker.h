// SPDX-License-Identifier: GPL-3.0-or-later
// A colour dialog answered from a queue: each pick takes the next answer (a
// colour for OK, nullopt for Cancel). A pick with no answer left counts as
// unanswered and cancels.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "insert/html_color.h"

namespace lumbrel::test {

class FakeColorPicker : public ColorPicker {
 public:
  void Answer(std::vector<std::optional<COLORREF>> answers) {
    m_answers.assign(answers.begin(), answers.end());
    picks = 0;
    unanswered = 0;
  }

  std::optional<COLORREF> PickColor() override {
    ++picks;
    if (whileOpen) whileOpen();
    if (m_answers.empty()) {
      ++unanswered;
      return std::nullopt;
    }
    std::optional<COLORREF> a = m_answers.front();
    m_answers.pop_front();
    return a;
  }

  std::size_t Pending() const { return m_answers.size(); }

  int picks = 0;       // dialogs shown since the last Answer
  int unanswered = 0;  // of those, shown with no answer queued
  std::function<void()> whileOpen;  // runs while the dialog is "open"

 private:
  std::deque<std::optional<COLORREF>> m_answers;
};

}  // namespace lumbrel::test
