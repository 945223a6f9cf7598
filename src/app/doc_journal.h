// SPDX-License-Identifier: GPL-3.0-or-later
// CDocJournal: the recovery journal of one document, owned by the document.
// It holds what the text was at the document's last save or open (the file
// itself, or a snapshot of the text) and the edits since, as the text
// control reports them before it makes them: a keystroke costs an append
// to a small buffer, and what is on disk grows by what was typed.
//
// The buffer goes to the writer about a second after the last change (at
// the latest a few seconds after the first unwritten one). A snapshot of
// the text starts the journal instead when the document has no file, when
// its file changed or went away under it, when the edits since grew past
// the text's size (or a few MB), and after a failed write.
#pragma once

#include <QObject>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "file/journal_writer.h"

namespace lumbrel {

class CHtmlEdit;
class CLumbrelDoc;
class CRecoveryJournals;

class CDocJournal : public QObject {
  Q_OBJECT

 public:
  CDocJournal(CRecoveryJournals* owner, CLumbrelDoc* doc, std::string path);
  ~CDocJournal() override;

  const std::string& Path() const { return m_path; }
  // Puts what the document holds into the journal now.
  void WriteNow();
  // The next write starts from a snapshot of the text: its file is not
  // what the text was made from.
  void Rebase() { m_needsSnapshot = true; }
  // A journal left by another copy that this text came from: removed once
  // the text is saved, and not before.
  void RemoveWhenSaved(std::string journal);
  // The writer's word on this journal's last write.
  void Written(CJournalWriter::Outcome outcome, int error);

 private:
  void Watch();
  void OnEdit(int position, int type, int length);
  void TakeInsertion();
  void Changed();
  void Drop();
  void ForgetAdoptedIfSaved();
  void TakeBase();
  std::size_t CompactAt(std::size_t textLength) const;

  CRecoveryJournals* m_owner;
  CLumbrelDoc* m_doc;
  std::string m_path;
  QTimer m_timer;
  QElapsedTimer m_pendingSince;
  CHtmlEdit* m_edit = nullptr;
  QMetaObject::Connection m_edits;
  QMetaObject::Connection m_changed;
  // An insertion the control told of, not made yet when it did.
  std::int64_t m_insertAt = 0;
  std::int64_t m_insertLength = 0;
  // Since the base: every record, and how much of it the writer has.
  std::string m_log;
  std::size_t m_sent = 0;
  bool m_started = false;    // the writer was asked to start the journal
  bool m_onText = false;     // started on a snapshot rather than the file
  bool m_needsSnapshot = false;
  bool m_torn = false;       // a write failed: start it again
  bool m_baseTaken = false;
  std::shared_ptr<const CJournalWriter::FileBase> m_base;  // null: no file
  std::vector<std::string> m_adopted;
  FileStamp m_adoptedStamp;
};

}  // namespace lumbrel
