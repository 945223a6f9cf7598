// SPDX-License-Identifier: GPL-3.0-or-later
#include "insert/ui/app_message_box.h"

#include <QMessageBox>

#include "app/app_name.h"

namespace lumbrel {

void ShowAppMessage(QWidget* owner, const std::string& text) {
  QMessageBox box(QMessageBox::NoIcon, AppName(), QString::fromStdString(text), QMessageBox::Ok, owner);
  box.exec();
}

}  // namespace lumbrel
