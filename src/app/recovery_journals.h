// SPDX-License-Identifier: GPL-3.0-or-later
// CRecoveryJournals: a recovery journal for each modified document, in a
// folder of the user's own ($XDG_STATE_HOME/<program>, by default
// ~/.local/state/<program>, mode 0700; journals 0600). Each document's
// journal (CDocJournal) is removed when the document is saved, becomes
// unmodified again or is closed. Nothing is written for an unmodified
// document.
//
// Each running copy holds a lock on a file of its session; journals whose
// session nobody holds were left by a copy that crashed or was killed, and
// the next start offers them one by one: recover, discard, or later. A
// journal is removed only when the user discards it or saves what was
// recovered from it; one that cannot be read (another version's, damaged,
// unreadable, someone else's) stays where it is and is told of once.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <vector>

#include "editor/recovery_journal.h"

class QWidget;

namespace lumbrel {

class CDocJournal;
class CDocManager;
class CHtmlEdit;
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
  // A journal starts again from a snapshot when its edits grow past the
  // text's size, but not below floor bytes, and always past ceiling.
  void SetCompaction(std::size_t floor, std::size_t ceiling);
  // Keeps a journal for the document from now on.
  void Track(CLumbrelDoc* doc);
  // Waits until every journal asked for is on disk.
  void Flush();

  // Journals left by copies that ended without closing their documents;
  // those that cannot be used are kept in Refused().
  struct Orphan {
    QString file;
    DecodedJournal journal;
  };
  std::vector<Orphan> FindOrphans();
  struct Refusal {
    QString file;
    QString why;
  };
  const std::vector<Refusal>& Refused() const { return m_refused; }
  // Tells of the journals it cannot use, then asks about each orphan in
  // turn and does what the user chose.
  void OfferRecovery(CDocManager* docs, QWidget* boxParent);

  // Whether a journal's base file is still what its edits were made on.
  static bool BaseIsOnDisk(const DecodedJournal& journal);
  // Plays the journal's edits onto the control's text, which must be its
  // base; false, and nothing done, when they do not fit it.
  static bool ReplayInto(CHtmlEdit& edit, const DecodedJournal& journal);

  // The text told once a session, when journals cannot be written.
  static QString OffMessage();

  // For CDocJournal.
  CJournalWriter& Writer() { return *m_writer; }
  int QuietMs() const { return m_quietMs; }
  int LongestMs() const { return m_longestMs; }
  std::size_t CompactFloor() const { return m_compactFloor; }
  std::size_t CompactCeiling() const { return m_compactCeiling; }
  void Register(CDocJournal* journal);
  void Unregister(CDocJournal* journal);
  void WriteFailed(int error);

 signals:
  // Unsaved work is not recoverable now; said once a session.
  void recoveryOff(const QString& message);

 private:
  QString NewJournalPath();
  bool Recover(CDocManager* docs, const Orphan& orphan, QWidget* boxParent);
  void TellRefused(QWidget* boxParent);

  QString m_folder;
  QString m_session;
  int m_lockFd = -1;
  int m_next = 0;
  int m_quietMs = 1000;
  int m_longestMs = 5000;
  std::size_t m_compactFloor = 64 << 10;
  std::size_t m_compactCeiling = 4 << 20;
  bool m_toldOff = false;
  std::vector<Refusal> m_refused;
  std::map<std::string, CDocJournal*> m_journals;
  std::unique_ptr<CJournalWriter> m_writer;
};

}  // namespace lumbrel
