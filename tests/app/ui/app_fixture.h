// SPDX-License-Identifier: GPL-3.0-or-later
// The running application for the frame tests: the real start-up over a
// settings file of its own in a temporary folder, without the running-copy
// socket and the shell registration; and an answerer for the modal dialogs
// it raises, pressing their buttons as a user would.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "app/child_frame.h"
#include "app/doc_manager.h"
#include "app/lumbrel_app.h"
#include "app/main_frame.h"
#include "editor/ui/lumbrel_view.h"

namespace lumbrel::test {

class ModalAnswerer {
 public:
  // One answer for each modal window that comes up, in order.
  using Answer = std::function<void(QWidget*)>;
  ModalAnswerer() {
    QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
    m_timer.start(5);
  }
  void Queue(Answer a) { m_answers.push_back(std::move(a)); }
  // Presses the message box button whose text starts with `label`.
  void QueueButton(const QString& label) {
    Queue([this, label](QWidget* w) {
      if (auto* box = qobject_cast<QMessageBox*>(w)) {
        texts.append(Unwrapped(box->text()));
        for (QAbstractButton* b : box->buttons())
          if (b->text().startsWith(label)) return b->click();
      }
    });
  }
  // The texts of the boxes answered, without the line breaks a box put in.
  QStringList texts;
  int answered = 0;
  static QString Unwrapped(QString text) { return text.remove(QChar::LineSeparator); }

 private:
  void Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible() || modal->property("answered").toBool()) return;
    modal->setProperty("answered", true);
    ++answered;
    if (m_answers.empty()) {
      if (auto* box = qobject_cast<QMessageBox*>(modal)) texts.append(Unwrapped(box->text()));
      modal->close();
      return;
    }
    Answer a = std::move(m_answers.front());
    m_answers.pop_front();
    a(modal);
  }
  QTimer m_timer;
  std::deque<Answer> m_answers;
};

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    m_oldCurrent = QDir::currentPath();
    QDir::setCurrent(m_dir.path());
  }
  void TearDown() override {
    if (m_app && m_app->MainFrame()) m_app->DocManager()->CloseAllDocuments();
    m_app.reset();
    QDir::setCurrent(m_oldCurrent);
  }

  AppOptions TestOptions() const {
    AppOptions o;
    o.settingsFile = m_dir.filePath("settings.ini");
    o.singleInstance = false;
    o.registerShell = false;
    o.dataDir = LUMBREL_DATA_DIR "/";
    return o;
  }
  bool Start(const QStringList& args = {}) { return Start(args, TestOptions()); }
  bool Start(const QStringList& args, const AppOptions& o) {
    m_app = std::make_unique<CLumbrelApp>(o);
    return m_app->InitInstance(QStringList{"lumbrel"} + args);
  }

  CMainFrame* Frame() const { return m_app->MainFrame(); }
  CLumbrelView* View() const { return Frame()->ActiveView(); }
  QString FramePath(const QString& name) const { return m_dir.filePath(name); }
  QString WriteFile(const QString& name, const QByteArray& bytes) {
    QFile f(m_dir.filePath(name));
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return f.fileName();
  }
  QByteArray ReadFile(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }
  QStringList ChildTitles() const {
    QStringList titles;
    for (QMdiSubWindow* w : Frame()->MdiArea()->subWindowList()) titles.append(w->windowTitle());
    return titles;
  }
  // Lets deferred deletions and queued updates run.
  static void Settle() {
    for (int i = 0; i < 3; ++i) {
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      QCoreApplication::processEvents();
    }
  }

  QTemporaryDir m_dir;
  QString m_oldCurrent;
  std::unique_ptr<CLumbrelApp> m_app;
};

}  // namespace lumbrel::test
