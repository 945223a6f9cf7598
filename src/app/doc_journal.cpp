// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/doc_journal.h"

#include <QDateTime>
#include <QFile>
#include <algorithm>

#include "app/recovery_journals.h"
#include "editor/html_text_file.h"
#include "editor/ui/html_edit.h"
#include "editor/ui/lumbrel_doc.h"
#include "editor/ui/lumbrel_view.h"

namespace lumbrel {

namespace {

// A write that failed is tried again after this long, with or without
// further changes.
constexpr int kRetryMs = 5000;

std::string Utf8(const QString& s) { return s.toUtf8().toStdString(); }


}  // namespace

CDocJournal::CDocJournal(CRecoveryJournals* owner, CLumbrelDoc* doc, std::string path)
    : QObject(doc), m_owner(owner), m_doc(doc), m_path(std::move(path)) {
  m_timer.setSingleShot(true);
  connect(&m_timer, &QTimer::timeout, this, &CDocJournal::WriteNow);
  connect(doc, &CLumbrelDoc::modifiedChanged, this, [this](bool modified) {
    if (modified) return Changed();
    Drop();
    // The text is now its file's (or nothing's): after Load and Save the
    // path and stamp are set once this returns.
    QTimer::singleShot(0, this, [this] {
      if (!m_baseTaken && !m_doc->IsModified()) TakeBase();
      ForgetAdoptedIfSaved();
    });
  });
  connect(doc, &CLumbrelDoc::viewsChanged, this, &CDocJournal::Watch);
  connect(doc, &CLumbrelDoc::lastViewRemoved, this, [this] {
    ForgetAdoptedIfSaved();
    Drop();
  });
  m_owner->Register(this);
  Watch();
}

CDocJournal::~CDocJournal() {
  Drop();
  m_owner->Unregister(this);
}

void CDocJournal::Watch() {
  TakeInsertion();
  disconnect(m_edits);
  disconnect(m_changed);
  m_edit = nullptr;
  if (CLumbrelView* view = m_doc->GetFirstView()) {
    m_edit = &view->GetEdit();
    m_edits = connect(m_edit, &QsciScintillaBase::SCN_MODIFIED, this,
                      [this](int pos, int type, const char*, int length, int, int, int, int, int, int) {
                        OnEdit(pos, type, length);
                      });
    m_changed = connect(m_edit, &QsciScintillaBase::SCEN_CHANGE, this, &CDocJournal::TakeInsertion);
  }
}

// The control tells of an insertion before it makes it, without its bytes:
// they are read where they landed, after it and before anything else moves
// them.
void CDocJournal::TakeInsertion() {
  if (m_insertLength == 0) return;
  const Position end = m_insertAt + m_insertLength;
  if (m_edit && end <= m_edit->GetTextLength())
    AppendInsert(m_log, static_cast<std::uint64_t>(m_insertAt), m_edit->GetTextRange(m_insertAt, end));
  else
    m_needsSnapshot = true;
  m_insertLength = 0;
}

std::size_t CDocJournal::CompactAt(std::size_t textLength) const {
  return std::clamp(textLength, m_owner->CompactFloor(), m_owner->CompactCeiling());
}

// Before each change: where an insertion puts how many bytes, or where a
// deletion takes how many.
void CDocJournal::OnEdit(int position, int type, int length) {
  if (!(type & (QsciScintillaBase::SC_MOD_BEFOREINSERT | QsciScintillaBase::SC_MOD_BEFOREDELETE)) || length <= 0 ||
      position < 0)
    return;
  TakeInsertion();
  if (!m_baseTaken) TakeBase();
  Changed();
  if (m_needsSnapshot) return;  // the next write takes the text as it is
  const auto n = static_cast<std::size_t>(length);
  if (n > CompactAt(static_cast<std::size_t>(m_edit->GetTextLength()))) {
    m_needsSnapshot = true;
    std::string().swap(m_log);
    m_sent = 0;
    return;
  }
  if (type & QsciScintillaBase::SC_MOD_BEFOREINSERT) {
    m_insertAt = position;
    m_insertLength = length;
  } else {
    AppendDelete(m_log, static_cast<std::uint64_t>(position), n);
  }
}

// Only the timer's restart is paid per keystroke.
void CDocJournal::Changed() {
  const int quiet = m_owner->QuietMs();
  if (!m_timer.isActive()) {
    m_pendingSince.start();
    m_timer.start(quiet);
  } else if (m_pendingSince.elapsed() + quiet < m_owner->LongestMs()) {
    m_timer.start(quiet);
  }
}

void CDocJournal::TakeBase() {
  m_baseTaken = true;
  m_base.reset();
  const QString path = m_doc->GetPathName();
  CLumbrelView* view = m_doc->GetFirstView();
  if (path.isEmpty() || !m_doc->DiskStamp().exists || !view) return;
  // After a save the file is the text in its line ends, but reading it back
  // gives each line CR LF: only a text that reading gives again has the
  // file as its base.
  const std::string_view text = view->GetSurface().TextView();
  if (m_doc->GetLineEndMode() != LineEndMode::AsIs && !LoadsAsItIs(text)) return;
  CJournalWriter::FileBase b{QFile::encodeName(path).toStdString(), m_doc->DiskStamp(),
                             m_doc->GetEncoding().name, m_doc->GetEncoding().bom, text.size()};
  m_base = std::make_shared<const CJournalWriter::FileBase>(b);
  // The digest is taken now, on the writer's thread, not on the first key.
  m_owner->Writer().Prepare(std::move(b));
}

void CDocJournal::WriteNow() {
  m_timer.stop();
  TakeInsertion();
  CLumbrelView* view = m_doc->GetFirstView();
  if (!view || !m_doc->IsModified()) return Drop();
  if (!m_baseTaken) TakeBase();
  CHtmlEdit& edit = view->GetEdit();
  JournalState s;
  s.writtenAtMs = QDateTime::currentMSecsSinceEpoch();
  s.anchor = edit.SendScintilla(QsciScintillaBase::SCI_GETANCHOR);
  s.caret = edit.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
  s.lineEnds = m_doc->GetLineEndMode();
  s.encoding = m_doc->GetEncoding().name;
  s.bom = m_doc->GetEncoding().bom;
  s.path = Utf8(m_doc->GetPathName());
  s.title = Utf8(m_doc->GetTitle());
  const std::string_view text = view->GetSurface().TextView();

  CJournalWriter& writer = m_owner->Writer();
  const bool snapshot = m_needsSnapshot || !m_base || (m_torn && m_onText) || m_log.size() > CompactAt(text.size());
  if (snapshot) {
    // The one copy of the text the journal takes, and only here.
    m_log.clear();
    AppendState(m_log, s);
    writer.StartOnText(m_path, std::make_shared<const std::string>(text), m_log);
    m_onText = true;
  } else {
    AppendState(m_log, s);
    if (!m_started || m_torn)
      writer.StartOnFile(m_path, *m_base, m_log);
    else
      writer.Append(m_path, m_log.substr(m_sent), m_onText ? nullptr : m_base);
  }
  if (snapshot || !m_started || m_torn) m_onText = snapshot;
  m_sent = m_log.size();
  m_started = true;
  m_torn = false;
  m_needsSnapshot = false;
}

void CDocJournal::Written(CJournalWriter::Outcome outcome, int error) {
  if (!m_started) return;  // dropped since
  switch (outcome) {
    case CJournalWriter::Outcome::Written:
      return;
    case CJournalWriter::Outcome::BaseGone:
      // Edits are never replayed onto other bytes: the text goes in whole.
      m_needsSnapshot = true;
      m_timer.start(0);
      return;
    case CJournalWriter::Outcome::Failed:
      m_torn = true;
      m_owner->WriteFailed(error);
      if (!m_timer.isActive()) m_timer.start(kRetryMs);
      return;
  }
}

void CDocJournal::ForgetAdoptedIfSaved() {
  if (m_adopted.empty() || m_doc->IsModified() || m_doc->DiskStamp() == m_adoptedStamp) return;
  for (std::string& j : m_adopted) m_owner->Writer().Remove(std::move(j));
  m_adopted.clear();
}

void CDocJournal::RemoveWhenSaved(std::string journal) {
  m_adopted.push_back(std::move(journal));
  m_adoptedStamp = m_doc->DiskStamp();
}

void CDocJournal::Drop() {
  m_timer.stop();
  if (m_started) m_owner->Writer().Remove(m_path);
  m_started = m_torn = m_onText = m_needsSnapshot = m_baseTaken = false;
  m_insertLength = 0;
  std::string().swap(m_log);
  m_sent = 0;
  m_base.reset();
}

}  // namespace lumbrel
