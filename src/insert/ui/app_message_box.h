// SPDX-License-Identifier: GPL-3.0-or-later
// The program's message boxes, all alike: modal over their owner, the
// program file's name (without extension) as caption, the text wrapped
// between phrases. What only tells has one OK button and no icon; what asks
// has the save prompt's warning icon and the buttons its caller adds.
#pragma once

#include <QString>
#include <string>

class QMessageBox;
class QWidget;

namespace lumbrel {

void ShowAppMessage(QWidget* owner, const std::string& text);
void ShowAppMessage(QWidget* owner, const QString& text);

// Makes `box` a question with the text; the caller adds the buttons.
void SetUpQuestion(QMessageBox& box, const QString& text);

}  // namespace lumbrel
