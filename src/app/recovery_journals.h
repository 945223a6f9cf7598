// SPDX-License-Identifier: GPL-3.0-or-later
// CRecoveryJournals: a recovery journal for each modified document, in a
// folder of the user's own ($XDG_STATE_HOME/<program>, by default
// ~/.local/state/<program>, mode 0700; journals 0600). A journal is written
// about a second after the last change (at the latest a few seconds after
// the first unwritten one, for someone who never pauses), off the keystroke
// path, and removed when the document is saved, becomes unmodified again or
// is closed. Nothing is written for an unmodified document.
//
// Each running copy holds a lock on a file of its session; journals whose
// session nobody holds were left by a copy that crashed or was killed, and
// the next start offers them one by one: recover, discard, or later.
#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

#include "editor/recovery_journal.h"

class QWidget;

namespace lumbrel {

class CDocManager;
class CJournalWriter;
class CLumbrelDoc;

class CRecoveryJournals : public QObject {
  Q_OBJECT

 public:
  // Journals off when the folder cannot be made the user's own.
  explicit CRecoveryJournals(const QString& folder, QObject* parent = nullptr);
  ~CRecoveryJournals() override;

  static QString DefaultFolder();
  bool IsActive() const { return m_lockFd >= 0; }
  const QString& Folder() const { return m_folder; }

  // How long after the last change a journal is written, and how long at
  // most after the first change not yet written.
  void SetDelays(int quietMs, int longestMs);
  // Keeps a journal for the document from now on.
  void Track(CLumbrelDoc* doc);
  // Waits until every journal asked for is on disk.
  void Flush();

  // Journals left by copies that ended without closing their documents.
  struct Orphan {
    QString file;
    JournalEntry entry;
  };
  std::vector<Orphan> FindOrphans();
  // Asks about each orphan in turn and does what the user chose.
  void OfferRecovery(CDocManager* docs, QWidget* boxParent);

 private:
  class DocJournal;
  QString NewJournalPath();
  void Recover(CDocManager* docs, const Orphan& orphan);

  QString m_folder;
  QString m_session;
  int m_lockFd = -1;
  int m_next = 0;
  int m_quietMs = 1000;
  int m_longestMs = 5000;
  std::unique_ptr<CJournalWriter> m_writer;
};

}  // namespace lumbrel
