// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/help_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "app/app_name.h"
#include "app/res_qt.h"
#include "res/command_table.h"

namespace lumbrel {

CHelpWindow::CHelpWindow(QWidget* parent) : QWidget(parent, Qt::Window), m_browser(new QTextBrowser(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_browser);
  m_browser->setOpenExternalLinks(false);
  setWindowTitle(LoadQString(IDR_MAINFRAME) + QStringLiteral(" ﾍﾙﾌﾟ"));
  setWindowIcon(LoadIcon(IDR_MAINFRAME));
  resize(560, 480);
}

QString CHelpWindow::HelpFilePath() {
  return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("lumbrel_help.html"));
}

QString CHelpWindow::TopicAnchor(int context) { return QStringLiteral("context-%1").arg(context); }

bool CHelpWindow::ShowTopic(int context) {
  const QString path = HelpFilePath();
  if (!QFileInfo(path).isReadable()) {
    QMessageBox box(QMessageBox::NoIcon, AppName(),
                    QStringLiteral("ﾍﾙﾌﾟ ﾌｧｲﾙ \"%1\" を開けません。").arg(QDir::toNativeSeparators(path)),
                    QMessageBox::Ok, parentWidget());
    box.exec();
    return false;
  }
  QUrl url = QUrl::fromLocalFile(path);
  url.setFragment(TopicAnchor(context));
  m_browser->setSource(url);
  m_browser->scrollToAnchor(TopicAnchor(context));
  show();
  raise();
  activateWindow();
  return true;
}

}  // namespace lumbrel
