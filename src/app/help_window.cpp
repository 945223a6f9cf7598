// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/help_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "app/res_qt.h"
#include "insert/ui/app_message_box.h"
#include "res/command_table.h"

namespace lumbrel {

// The browser is this window's child and fills it edge to edge, so it resizes and is deleted with
// it.
CHelpWindow::CHelpWindow(QWidget* parent) : QWidget(parent, Qt::Window), m_browser(new QTextBrowser(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_browser);
  m_browser->setOpenExternalLinks(false);
  setWindowTitle(ProgramQText(ProgramText::HelpWindowTitle));
  setWindowIcon(LoadIcon(IDR_MAINFRAME));
  resize(560, 480);
}

QString CHelpWindow::HelpFilePath() {
  return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("lumbrel_help.html"));
}

// Context 5 gives "context-5"; the help file's anchors must be spelled this way to be found.
QString CHelpWindow::TopicAnchor(int context) { return QStringLiteral("context-%1").arg(context); }

// The file is checked before the window is touched, so when it is unreadable a hidden window stays
// hidden and the message goes over the parent instead.
bool CHelpWindow::ShowTopic(int context) {
  const QString path = HelpFilePath();
  if (!QFileInfo(path).isReadable()) {
    ShowAppMessage(parentWidget(), ProgramQText(ProgramText::HelpFileMissing, {QDir::toNativeSeparators(path)}));
    return false;
  }
  QUrl url = QUrl::fromLocalFile(path);
  url.setFragment(TopicAnchor(context));
  m_browser->setSource(url);
  m_browser->scrollToAnchor(TopicAnchor(context));
  show();
  // show() does nothing to a window already open behind others, so it is raised and activated too.
  raise();
  activateWindow();
  return true;
}

}  // namespace lumbrel
