// SPDX-License-Identifier: GPL-3.0-or-later
// CHelpWindow: the help viewer, a browser on the HTML help file shipped
// beside the program, opened at the topic of a context number.
#pragma once

#include <QString>
#include <QWidget>

class QTextBrowser;

namespace lumbrel {

class CHelpWindow : public QWidget {
  Q_OBJECT

 public:
  explicit CHelpWindow(QWidget* parent = nullptr);

  // The help file: beside the program file.
  static QString HelpFilePath();
  // The anchor of a context number's topic in the help file.
  static QString TopicAnchor(int context);

  // Shows the topic; false (and a message) when the help file is missing.
  bool ShowTopic(int context);
  QTextBrowser* Browser() const { return m_browser; }

 private:
  QTextBrowser* m_browser;
};

}  // namespace lumbrel
