// SPDX-License-Identifier: GPL-3.0-or-later
// CLumbrelApp: the application object. InitInstance runs the start-up in
// its fixed order (the command line and the running copy, settings store,
// recent files, main frame, drops, shell registration, the running-copy
// socket, the command line's file, show); the
// object then answers the application's commands: New, Open, the recent
// files, About and Exit. It lives beside the QApplication, which main()
// (or a test) makes first.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <string>

#include "app/single_instance.h"

class QSettings;

namespace lumbrel {

class CDocManager;
class CHandOverQueue;
class CMainFrame;
class CRecentFileList;
class CRecoveryJournals;

struct AppOptions {
  // The settings store; empty: the user's own, under the organisation
  // "Local AppWizard-Generated Applications" and the application's name.
  QString settingsFile;
  bool singleInstance = true;
  // The running-copy socket; empty: the user's for this program.
  QString serverName;
  bool registerShell = true;
  std::string dataDir;  // the word lists; empty: beside the program
  // The recovery journals' folder; empty: the user's state folder.
  QString journalFolder;
  bool journals = true;
};

class CLumbrelApp : public QObject {
  Q_OBJECT

 public:
  explicit CLumbrelApp(AppOptions options = {}, QObject* parent = nullptr);
  ~CLumbrelApp() override;

  // The start-up; false ends the program with ExitCode().
  bool InitInstance(const QStringList& arguments);
  int ExitCode() const { return m_exitCode; }

  bool OnAppCommand(int id);
  void OnAppAbout();
  void OnAppExit();

  CMainFrame* MainFrame() const { return m_frame.get(); }
  CDocManager* DocManager() const { return m_docs.get(); }
  CRecentFileList* RecentFiles() const { return m_recent.get(); }
  CRecoveryJournals* Journals() const { return m_journals.get(); }

 private:
  void OpenFromShell(const QString& path);

  AppOptions m_options;
  int m_exitCode = 0;
  std::unique_ptr<QSettings> m_settings;
  std::unique_ptr<CRecentFileList> m_recent;
  // Outlives the documents, which remove their journals as they go.
  std::unique_ptr<CRecoveryJournals> m_journals;
  std::unique_ptr<CMainFrame> m_frame;
  std::unique_ptr<CDocManager> m_docs;
  std::unique_ptr<CSingleInstance> m_instance;
  CSingleInstance::Start m_start = CSingleInstance::Start::Alone;
  std::unique_ptr<CHandOverQueue> m_handOvers;
};

}  // namespace lumbrel
