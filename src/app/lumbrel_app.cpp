// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/lumbrel_app.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>
#include <cstdio>

#include "app/about_dlg.h"
#include "app/app_name.h"
#include "app/child_frame.h"
#include "app/doc_manager.h"
#include "app/encoding_pane.h"
#include "app/line_end_pane.h"
#include "app/hand_over_queue.h"
#include "app/left_copy_offer.h"
#include "app/main_frame.h"
#include "app/recent_file_list.h"
#include "app/recovery_journals.h"
#include "app/res_qt.h"
#include "editor/ui/file_archive.h"
#include "app/shell_file_types.h"
#include "app/single_instance.h"
#include "app/text_only_look.h"
#include "assist/word_lists.h"
#include "insert/ui/app_message_box.h"
#include "res/command_table.h"
#include "res/start_texts.h"

namespace lumbrel {

namespace {

const char* const kRegistryKey = "Local AppWizard-Generated Applications";

void Print(FILE* to, const QString& text) {
  std::fputs(text.toLocal8Bit().constData(), to);
  std::fflush(to);
}

}  // namespace

CLumbrelApp::CLumbrelApp(AppOptions options, QObject* parent)
    : QObject(parent), m_options(std::move(options)) {
  if (m_options.dataDir.empty()) m_options.dataDir = ProgramDirectory();
}

CLumbrelApp::~CLumbrelApp() {
  if (m_recent) m_recent->WriteList();
  // The windows go before the documents they show, the document windows
  // (closed ones waiting for deletion too) while the frame is whole: their
  // going updates the frame.
  if (m_frame) qDeleteAll(m_frame->findChildren<CChildFrame*>());
  m_frame.reset();
  m_docs.reset();
}

bool CLumbrelApp::InitInstance(const QStringList& arguments) {
  // The command line is read first so that --help, --version and a file
  // for an already running copy end the program before any window shows.
  QCommandLineParser parser;
  // "-d.html" is one unknown switch, not the switches d, ., h, t, m and l.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  // The switches of our own help, which speaks Japanese throughout.
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("?")}, QString());
  const QCommandLineOption helpAll(QStringLiteral("help-all"), QString());
  const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, QString());
  parser.addOptions({help, helpAll, version});
  if (!parser.parse(arguments)) {
    Print(stderr, parser.errorText() + QLatin1Char('\n'));
    m_exitCode = 1;
    return false;
  }
  if (parser.isSet(help) || parser.isSet(helpAll)) {
    const QString program = arguments.isEmpty() ? AppName() : arguments.front();
    Print(stdout, QString::fromStdString(HelpText(program.toStdString(), parser.isSet(helpAll))));
    return false;
  }
  if (parser.isSet(version)) {
    Print(stdout, AppName() + QLatin1Char(' ') + QCoreApplication::applicationVersion() + QLatin1Char('\n'));
    return false;
  }
  const QStringList files = parser.positionalArguments();
  const QString file = files.isEmpty() ? QString() : QFileInfo(files.front()).absoluteFilePath();
  // Who owns the running-copy socket is decided before any window: a file
  // for a running copy goes there, and this start ends once it is taken.
  if (m_options.singleInstance) {
    m_instance = std::make_unique<CSingleInstance>();
    const QString name = m_options.serverName.isEmpty() ? CSingleInstance::ServerName() : m_options.serverName;
    m_start = file.isEmpty() ? m_instance->Claim(name) : m_instance->HandOver(file, name);
    if (m_start == CSingleInstance::Start::HandedOver) return false;
    if (m_start == CSingleInstance::Start::NoAnswer) {
      UseTextOnlyLook();
      ShowAppMessage(nullptr, ProgramQText(ProgramText::HandOverFailed, {QDir::toNativeSeparators(file)}));
      m_exitCode = 1;
      return false;
    }
  }

  // Dialog controls: the style gives the three-dimensional look, with text
  // only in menus and on dialog buttons.
  UseTextOnlyLook();

  // The settings store: the organisation key, then the application's name.
  if (m_options.settingsFile.isEmpty())
    m_settings = std::make_unique<QSettings>(QString::fromUtf8(kRegistryKey), AppName());
  else
    m_settings = std::make_unique<QSettings>(m_options.settingsFile, QSettings::IniFormat);

  m_recent = std::make_unique<CRecentFileList>(m_settings.get(), kRecentFileCount);
  m_recent->ReadList();

  m_frame = std::make_unique<CMainFrame>();
  if (!m_frame->OnCreate()) return false;
  // The one kind of document: an HTML file in a child window with one view.
  m_docs = std::make_unique<CDocManager>(m_frame.get(), m_recent.get(), m_options.dataDir);
  if (m_options.journals) {
    m_journals = std::make_unique<CRecoveryJournals>(
        m_options.journalFolder.isEmpty() ? CRecoveryJournals::DefaultFolder() : m_options.journalFolder);
    m_docs->SetJournals(m_journals.get());
  }
  m_frame->SetCommandHandlers([this](int id) { return m_docs->OnDocumentCommand(id); },
                              [this](int id) { return OnAppCommand(id); });
  m_frame->SetCanClose([this] { return m_docs->SaveAllModified(); });
  connect(m_frame->EncodingPane(), &CEncodingPane::reopenRequested, m_docs.get(), &CDocManager::ReopenAs);
  connect(m_frame->EncodingPane(), &CEncodingPane::saveRequested, m_docs.get(), &CDocManager::SaveAsEncoding);
  connect(m_frame->LineEndPane(), &CLineEndPane::saveRequested, m_docs.get(), &CDocManager::SaveWithLineEnds);

  connect(m_frame.get(), &CMainFrame::filesDropped, this, [this](const QStringList& paths) {
    m_frame->activateWindow();
    for (const QString& p : paths) m_docs->OpenDocumentFile(p);
  });

  if (m_options.registerShell) RegisterShellFileTypes(QCoreApplication::applicationFilePath());

  // The owner listens before its own file opens: starts meanwhile wait in
  // the queue, and if that file fails and this copy ends, they see it let
  // go of theirs and one of them takes the name.
  if (m_start == CSingleInstance::Start::Owner && m_instance->Listen())
    m_handOvers = std::make_unique<CHandOverQueue>(m_instance.get(), [this](const QString& path) { OpenFromShell(path); });

  if (file.isEmpty()) {
    m_docs->OnFileNew();
  } else if (!m_docs->OpenCommandLineFile(file)) {
    m_exitCode = 1;
    return false;
  }

  m_frame->show();
  m_frame->UpdateCommandUI();
  if (m_journals) {
    // Said once, in the status bar: the user keeps typing.
    connect(m_journals.get(), &CRecoveryJournals::recoveryOff, m_frame.get(),
            [this](const QString& message) { m_frame->statusBar()->showMessage(message); });
    if (!m_journals->IsActive())
      m_frame->statusBar()->showMessage(CRecoveryJournals::OffMessage());
  }
  // Once the window is up: what a crashed copy left half-saved, then
  // what it left unsaved.
  QTimer::singleShot(0, this, [this] {
    CLeftCopyOffer(SafeCopyFolder()).Offer(m_frame.get());
    if (m_journals && m_docs) m_journals->OfferRecovery(m_docs.get(), m_frame.get());
  });
  return true;
}

void CLumbrelApp::OpenFromShell(const QString& path) {
  // A second start's file is its command line's.
  m_docs->OpenCommandLineFile(path);
  m_frame->raise();
  m_frame->activateWindow();
}

bool CLumbrelApp::OnAppCommand(int id) {
  if (IsRecentFileCommand(id)) {
    m_docs->OpenRecentFile(id - ID_FILE_MRU_FILE1);
    return true;
  }
  switch (id) {
    case ID_FILE_NEW:
      m_docs->OnFileNew();
      return true;
    case ID_FILE_OPEN:
      m_docs->OnFileOpen();
      return true;
    case ID_APP_ABOUT:
      OnAppAbout();
      return true;
    case ID_APP_EXIT:
      OnAppExit();
      return true;
  }
  return false;
}

void CLumbrelApp::OnAppAbout() {
  CAboutDlg dlg(m_frame.get());
  dlg.exec();
}

void CLumbrelApp::OnAppExit() { m_frame->close(); }

}  // namespace lumbrel
