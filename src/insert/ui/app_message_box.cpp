// SPDX-License-Identifier: GPL-3.0-or-later
#include "insert/ui/app_message_box.h"

#include <QMessageBox>

#include "app/app_name.h"
#include "insert/ui/message_text_wrap.h"

namespace lumbrel {

// Shows an OK-only message, blocking until it closes, or prepares a caller's box as a question
// without running it. The std::string form decodes UTF-8 and forwards to the QString one.
void ShowAppMessage(QWidget* owner, const std::string& text) { ShowAppMessage(owner, QString::fromStdString(text)); }

void ShowAppMessage(QWidget* owner, const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, AppName(), QString(), QMessageBox::Ok, owner);
  SetWrappedText(box, text);
  box.exec();
}

void SetUpQuestion(QMessageBox& box, const QString& text) {
  box.setWindowTitle(AppName());
  box.setIcon(QMessageBox::Warning);
  SetWrappedText(box, text);
}

}  // namespace lumbrel
