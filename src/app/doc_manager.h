// SPDX-License-Identifier: GPL-3.0-or-later
// CDocManager: the documents' life. New, open, save, save as, close and the
// save question, the untitled numbering ("無題1", "無題2", ...), the window
// captions, the recent files and the file dialogs with the document
// string's filter.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <string>

#include "editor/line_ends.h"
#include "editor/text_encoding.h"

namespace lumbrel {

class CChildFrame;
class CDiskChangeWatch;
class CLumbrelDoc;
class CMainFrame;
class CRecentFileList;
class CRecoveryJournals;

class CDocManager : public QObject {
  Q_OBJECT

 public:
  CDocManager(CMainFrame* frame, CRecentFileList* recent, std::string dataDir, QObject* parent = nullptr);
  ~CDocManager() override;

  // Each document made from now on keeps a recovery journal there.
  void SetJournals(CRecoveryJournals* journals) { m_journals = journals; }

  // A new empty document in its own window.
  CLumbrelDoc* OnFileNew();
  // The open-file dialog, then the file.
  void OnFileOpen();
  // Opens the file (or activates its window when it is open already).
  // nullptr when it cannot be opened: the user was told and no window is left.
  CLumbrelDoc* OpenDocumentFile(const QString& path);
  // The same for a name from the command line, where a file still to be
  // made (nothing under its name, its folder there) opens as an empty
  // document with that name and path, written there by its first Save.
  CLumbrelDoc* OpenCommandLineFile(const QString& path);
  void OpenRecentFile(int index);
  // Reads the document's file again over its text; told when it fails.
  void ReloadDocument(CLumbrelDoc* doc);

  // Saves under the current name, or asks for one first. False when the
  // user cancelled or the save failed (the document stays modified).
  bool DoFileSave(CLumbrelDoc* doc);
  bool DoSaveAs(CLumbrelDoc* doc);
  // The document's file read again in another encoding, after asking
  // when that drops changes; a refusal is told to the user.
  void ReopenAs(CLumbrelDoc* doc, const TextEncoding& encoding);
  // The document saved in another encoding, which Save keeps using; the
  // old encoding stays when the save does not happen.
  bool SaveAsEncoding(CLumbrelDoc* doc, const TextEncoding& encoding);
  // Saves the document with the line ends of `mode`, which then are its.
  bool SaveWithLineEnds(CLumbrelDoc* doc, LineEndMode mode);
  // The save question for a modified document: true to go on closing.
  bool SaveModified(CLumbrelDoc* doc);
  // Every document asked in turn; false as soon as one is cancelled.
  bool SaveAllModified();
  void OnFileClose(CLumbrelDoc* doc);
  void OnWindowNew(CLumbrelDoc* doc);
  void CloseAllDocuments();

  // The document's commands for the active document; false if not one.
  bool OnDocumentCommand(int id);

  QList<CLumbrelDoc*> Documents() const { return m_docs; }
  QList<CChildFrame*> FramesOf(CLumbrelDoc* doc) const;

  // The file dialogs; empty when cancelled. The folder of the chosen file
  // becomes the current directory.
  QString PromptOpenFileName();
  QString PromptSaveFileName(const QString& proposed);

 private:
  CLumbrelDoc* CreateDocument();
  CChildFrame* CreateFrame(CLumbrelDoc* doc);
  // A new window's first update, caption, showing and focus.
  void ShowFrame(CChildFrame* child);
  // The document open on that file, brought to the front; nullptr if none.
  CLumbrelDoc* ActivateOpen(const QString& path);
  void UpdateCaptions(CLumbrelDoc* doc);
  void AddToRecent(const QString& path);
  void ShowError(const QString& text);
  // Saves to path; a character the encoding cannot hold brings the choice
  // of UTF-8 or cancelling. False when not saved (the user was told).
  bool SaveDocument(CLumbrelDoc* doc, const QString& path);

  CMainFrame* m_frame;
  CRecentFileList* m_recent;
  std::string m_dataDir;
  QList<CLumbrelDoc*> m_docs;
  CDiskChangeWatch* m_watch;
  CRecoveryJournals* m_journals = nullptr;
  int m_untitledCount = 0;
};

}  // namespace lumbrel
