#include "insert/ui/app_message_box.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>

namespace lumbrel {

void ShowAppMessage(QWidget* owner, const std::string& text) {
  const QString caption = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
  QMessageBox box(QMessageBox::NoIcon, caption, QString::fromStdString(text), QMessageBox::Ok, owner);
  box.exec();
}

}  // namespace lumbrel
