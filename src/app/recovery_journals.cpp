// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/recovery_journals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/app_name.h"
#include "app/crash_leftover_question.h"
#include "app/doc_journal.h"
#include "app/doc_manager.h"
#include "app/res_qt.h"
#include "editor/ui/html_edit.h"
#include "editor/ui/lumbrel_doc.h"
#include "editor/ui/lumbrel_view.h"
#include "file/file_digest.h"
#include "file/journal_writer.h"
#include "file/posix_file.h"
#include "file/state_folder.h"
#include "insert/ui/app_message_box.h"

namespace lumbrel {

namespace {

// Gives each tracked document a journal file and, at a later start, offers the texts that dead
// sessions left. A session is a name shared by its journals and one lock file; while its process
// holds the lock, other starts leave its files alone. Journals register under their paths, by
// which the writer's results find them again. OfferRecovery drives the other half: FindOrphans
// sorts the folder into usable and refused journals, TellRefused reports the refused ones, and
// Recover rebuilds a text by replaying its edits on their base.
const char kJournalSuffix[] = ".journal";
const char kLockSuffix[] = ".lock";
// The journals already told of as unusable, one file name a line.
const char kToldName[] = "refused.list";

std::string Utf8(const QString& s) { return s.toUtf8().toStdString(); }
QString FromUtf8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The session of a journal "<session>-<n>.journal".
QString SessionOf(const QString& fileName) {
  // "812-00ab-3.journal" first loses the 8 characters of its suffix; the last dash then ends the
  // session, "812-00ab", which has a dash of its own.
  const QString base = fileName.left(fileName.size() - qsizetype(sizeof kJournalSuffix - 1));
  return base.left(base.lastIndexOf(QLatin1Char('-')));
}

// True while a running copy holds the session's lock.
bool SessionAlive(const QString& lockPath) {
  const int fd = ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  // A lock file that is missing or cannot be opened counts as no running copy.
  if (fd < 0) return false;
  // The lock belongs to the opening, not the process, so this new descriptor meets any holder. A
  // free lock is taken for a moment and given up by the close.
  const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);
  return held;
}

// The lock file appears already locked: another start never sees it
// unlocked and takes the session for dead. -1 on failure.
int CreateLockedFile(const QByteArray& path) {
  const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(path)).path());
  // O_TMPFILE gives a file without a name, which is locked first and linked under its path after
  // that; linkat fails if the name is taken.
  int fd = ::open(folder.constData(), O_RDWR | O_TMPFILE | O_CLOEXEC, 0600);
  if (fd >= 0) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.constData(), AT_SYMLINK_FOLLOW) == 0)
      return fd;
    ::close(fd);
  }
  // A file system without unnamed files (or no /proc): created, then
  // locked at once.
  fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool SamePath(const QString& a, const QString& b) {
  return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

}  // namespace

CRecoveryJournals::CRecoveryJournals(const QString& folder, QObject* parent)
    : QObject(parent), m_folder(folder) {
  if (m_folder.isEmpty() || !MakePrivateFolder(QFile::encodeName(m_folder).toStdString())) {
    if (!m_folder.isEmpty()) std::fprintf(stderr, "recovery journals off: %s\n", Utf8(m_folder).c_str());
    return;
  }
  // Process ids come round again; the 64 random bits, written as 16 hex digits, keep a new session
  // from matching the files of an old one.
  m_session = QStringLiteral("%1-%2").arg(::getpid()).arg(QRandomGenerator::global()->generate64(), 16, 16,
                                                            QLatin1Char('0'));
  m_lockFd = CreateLockedFile(QFile::encodeName(QDir(m_folder).filePath(m_session + kLockSuffix)));
  // Without the lock no writer is made: other starts would take this session for dead and its
  // journals for orphans.
  if (m_lockFd < 0) return;
  m_writer = std::make_unique<CJournalWriter>([this](const std::string& journal, CJournalWriter::Outcome outcome,
                                                     int error) {
    // From the writer's thread to the documents'.
    QMetaObject::invokeMethod(
        this,
        [this, journal, outcome, error] {
          // The journal may have been unregistered while the call was queued, so it is looked up
          // by path.
          if (auto it = m_journals.find(journal); it != m_journals.end()) it->second->Written(outcome, error);
        },
        Qt::QueuedConnection);
  });
}

CRecoveryJournals::~CRecoveryJournals() {
  // The documents went first and asked for their journals' removal.
  m_writer.reset();
  // The lock outlives the writer, so until then other starts see the session as running and keep
  // away from its journals.
  if (m_lockFd < 0) return;
  ::unlink(QFile::encodeName(QDir(m_folder).filePath(m_session + kLockSuffix)).constData());
  ::close(m_lockFd);
}

QString CRecoveryJournals::DefaultFolder() { return QFile::decodeName(ProgramStateFolder().c_str()); }

QString CRecoveryJournals::OffMessage() { return ProgramQText(ProgramText::RecoveryOffTell); }

void CRecoveryJournals::SetDelays(int quietMs, int longestMs) {
  m_quietMs = quietMs;
  m_longestMs = longestMs;
}

void CRecoveryJournals::SetCompaction(std::size_t floor, std::size_t ceiling) {
  m_compactFloor = floor;
  m_compactCeiling = std::max(floor, ceiling);
}

QString CRecoveryJournals::NewJournalPath() {
  // The counter goes up with each call, so a session gives no name twice; SessionOf depends on
  // this form of name.
  return QDir(m_folder).filePath(QStringLiteral("%1-%2%3").arg(m_session).arg(++m_next).arg(kJournalSuffix));
}

void CRecoveryJournals::Track(CLumbrelDoc* doc) {
  if (IsActive()) new CDocJournal(this, doc, Utf8(NewJournalPath()));
}

void CRecoveryJournals::Register(CDocJournal* journal) { m_journals[journal->Path()] = journal; }

void CRecoveryJournals::Unregister(CDocJournal* journal) { m_journals.erase(journal->Path()); }

void CRecoveryJournals::WriteFailed(int error) {
  if (m_toldOff) return;
  m_toldOff = true;
  std::fprintf(stderr, "recovery journals not written: %s\n", std::strerror(error ? error : EIO));
  emit recoveryOff(OffMessage());
}

void CRecoveryJournals::Flush() {
  if (m_writer) m_writer->Flush();
}

std::vector<CRecoveryJournals::Orphan> CRecoveryJournals::FindOrphans() {
  std::vector<Orphan> found;
  m_refused.clear();
  if (!IsActive()) return found;
  const QDir dir(m_folder);
  QStringList sessions;
  for (const QString& name : dir.entryList({QStringLiteral("*") + kJournalSuffix}, QDir::Files | QDir::System)) {
    const QString session = SessionOf(name);
    if (session.isEmpty() || session == m_session || SessionAlive(dir.filePath(session + kLockSuffix))) continue;
    // Noted before the checks below, so that a refused journal too keeps its session's lock file
    // from the sweep at the end.
    sessions.append(session);
    const QString path = dir.filePath(name);
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    // Gone since the listing, so there is nothing to report. lstat looks at a link itself, which
    // the next check then refuses as not a regular file.
    if (::lstat(native.constData(), &st) != 0) continue;
    if (st.st_uid != ::geteuid() || !S_ISREG(st.st_mode)) {
      m_refused.push_back({path, ProgramQText(ProgramText::JournalForeign)});
      continue;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
      m_refused.push_back({path, ProgramQText(ProgramText::JournalUnreadable)});
      continue;
    }
    const QByteArray bytes = f.readAll();
    DecodedJournal j = DecodeJournal(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (j.reading == JournalReading::OtherVersion) {
      m_refused.push_back({path, ProgramQText(ProgramText::JournalOtherVersion)});
      continue;
    }
    if (j.reading != JournalReading::Read) {
      m_refused.push_back({path, ProgramQText(ProgramText::JournalDamaged)});
      continue;
    }
    found.push_back({path, std::move(j)});
  }
  // What dead sessions of this user left besides journals: half-written
  // starts, locks.
  for (const QString& name : dir.entryList({QStringLiteral("*.tmp"), QStringLiteral("*") + kLockSuffix}, QDir::Files)) {
    const QString base = name.section(QLatin1Char('.'), 0, 0);
    const QString session = name.endsWith(kLockSuffix) ? base : SessionOf(name.chopped(4));
    if (session == m_session || SessionAlive(dir.filePath(session + kLockSuffix))) continue;
    // A lock stays while journals of its session are found; a later start removes it once they are
    // gone.
    if (name.endsWith(kLockSuffix) && sessions.contains(session)) continue;
    if (QFileInfo(dir.filePath(name)).ownerId() != ::geteuid()) continue;
    QFile::remove(dir.filePath(name));
  }
  // Oldest first, the order in which they are offered: of two texts of one file, the older can
  // take the file's window and the newer gets one of its own.
  std::sort(found.begin(), found.end(), [](const Orphan& a, const Orphan& b) {
    return a.journal.state.writtenAtMs < b.journal.state.writtenAtMs;
  });
  return found;
}

void CRecoveryJournals::TellRefused(QWidget* boxParent) {
  // Told once each: the list of those told lives beside them.
  const QString toldPath = QDir(m_folder).filePath(kToldName);
  QStringList told;
  if (QFile f(toldPath); f.open(QIODevice::ReadOnly)) told = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
  QStringList lines, still;
  for (const Refusal& r : m_refused) {
    const QString name = QFileInfo(r.file).fileName();
    // Each refused name goes on the new list, told or not, so names no longer refused drop out and
    // would be told of again if they came back.
    still.append(name);
    if (!told.contains(name)) lines.append(QStringLiteral("%1 (%2)").arg(QDir::toNativeSeparators(r.file), r.why));
  }
  if (still != told) {
    QByteArray list = still.join('\n').toUtf8();
    if (!list.isEmpty()) list += '\n';
    CJournalWriter::WriteFile(Utf8(toldPath), {std::string_view(list.constData(), static_cast<std::size_t>(list.size()))});
  }
  if (lines.isEmpty()) return;
  ShowAppMessage(boxParent, ProgramQText(ProgramText::RefusedJournalsTell, {lines.join('\n')}));
}

void CRecoveryJournals::OfferRecovery(CDocManager* docs, QWidget* boxParent) {
  const std::vector<Orphan> orphans = FindOrphans();
  TellRefused(boxParent);
  for (const Orphan& orphan : orphans) {
    const JournalState& s = orphan.journal.state;
    const QString name = s.path.empty() ? FromUtf8(s.title) : QDir::toNativeSeparators(FromUtf8(s.path));
    const LeftoverAnswer answer =
        AskAboutLeftover(boxParent, ProgramQText(ProgramText::RecoverAsk, {name, LeftoverTime(s.writtenAtMs)}),
                         ProgramQText(ProgramText::ButtonRecover));
    // Any answer but these two leaves the journal in place for a later start to offer.
    if (answer == LeftoverAnswer::Take) {
      Recover(docs, orphan, boxParent);
    } else if (answer == LeftoverAnswer::Discard) {
      m_writer->Remove(Utf8(orphan.file));
    }
  }
}

bool CRecoveryJournals::BaseIsOnDisk(const DecodedJournal& j) {
  // Such a journal carries the whole starting text itself, so there is no file to compare.
  if (!j.base.isFile) return true;
  const std::optional<FileDigest> d = DigestFile(j.base.path);
  // Content decides, not the file's time: a file touched but unchanged still fits.
  return d && static_cast<std::uint64_t>(d->stamp.size) == j.base.size && d->sha256 == j.base.sha256;
}

bool CRecoveryJournals::ReplayInto(CHtmlEdit& edit, const DecodedJournal& j) {
  // The recovered text starts a history of its own.
  edit.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0UL);
  const bool fits = ReplayEdits(j.edits, static_cast<std::uint64_t>(edit.GetTextLength()), [&](const JournalEdit& e) {
    if (e.insert) {
      // An empty target at the position makes the replacement a pure insertion; the length is
      // passed, so the text may hold null bytes.
      edit.SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, static_cast<unsigned long>(e.position),
                         static_cast<long>(e.position));
      edit.SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, static_cast<unsigned long>(e.text.size()),
                         e.text.data());
    } else {
      edit.SendScintilla(QsciScintillaBase::SCI_DELETERANGE, static_cast<unsigned long>(e.position),
                         static_cast<long>(e.length));
    }
  });
  edit.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 1UL);
  // What the history held from before the replay no longer matches the text, so it is dropped,
  // also when the edits did not fit.
  edit.SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
  return fits;
}

// Checks the base, chooses a window, brings in the base text, replays the edits, restores the
// noted state and last takes over the old journal. Each failure returns before that last step, so
// the orphan's file stays and can be offered again.
bool CRecoveryJournals::Recover(CDocManager* docs, const Orphan& orphan, QWidget* boxParent) {
  const DecodedJournal& j = orphan.journal;
  const JournalState& s = j.state;
  const auto tell = [&](const QString& text) { ShowAppMessage(boxParent, text); };
  // Edits are replayed only onto the bytes they were made on.
  if (!BaseIsOnDisk(j)) {
    tell(ProgramQText(ProgramText::JournalBaseChangedTell,
                      {QDir::toNativeSeparators(FromUtf8(j.base.path)), QDir::toNativeSeparators(orphan.file)}));
    return false;
  }
  const QString path = FromUtf8(s.path);
  // A text of a file whose window holds other unsaved text (another
  // recovered one, or the user's) gets a window of its own, never that
  // one; the file's window as it was read is used.
  int sameFile = 0;
  // The count numbers the copies: with a first recovered text still unsaved, the second finds 1
  // and is titled as number 2; the third finds the first and, by its property, the second, and
  // becomes 3.
  if (!path.isEmpty())
    for (CLumbrelDoc* d : docs->Documents())
      if ((SamePath(d->GetPathName(), path) && d->IsModified()) ||
          d->property("lumbrelRecoveredFrom").toString() == path)
        ++sameFile;
  const QString basePath = FromUtf8(j.base.path);
  const TextEncoding baseEncoding{j.base.encoding, j.base.bom};
  CLumbrelDoc* doc = nullptr;
  // Even when the journal carries its own base, a file that exists at the path is opened, which
  // ties the document to it; SetText then replaces what was read.
  if (sameFile == 0 && (j.base.isFile || (!path.isEmpty() && QFileInfo(path).isFile()))) {
    doc = docs->OpenDocumentFile(j.base.isFile ? basePath : path);
    if (!doc) return false;
  } else {
    doc = docs->OnFileNew();
    if (j.base.isFile) {
      if (const CLumbrelDoc::FileResult r = doc->Load(basePath); !r) {
        tell(r.message);
        return false;
      }
    }
  }
  CLumbrelView* view = doc->GetFirstView();
  if (!view) return false;
  // The base has to be decoded as it was when the edits were made; another encoding can give
  // another text, in which their positions would miss.
  if (j.base.isFile && doc->GetEncoding() != baseEncoding) {
    if (const CLumbrelDoc::FileResult r = doc->ReloadAs(baseEncoding); !r) {
      tell(r.message);
      return false;
    }
  }
  CHtmlEdit& edit = view->GetEdit();
  if (!j.base.isFile) edit.SetText(j.base.text);
  else if (static_cast<std::uint64_t>(edit.GetTextLength()) != j.base.textSize) {
    // Read as it was, the file does not give the text the edits were made on.
    tell(ProgramQText(ProgramText::JournalBaseChangedTell,
                      {QDir::toNativeSeparators(FromUtf8(j.base.path)), QDir::toNativeSeparators(orphan.file)}));
    return false;
  }
  if (!ReplayInto(edit, j)) {
    tell(ProgramQText(ProgramText::JournalEditsDoNotFitTell, {QDir::toNativeSeparators(orphan.file)}));
    return false;
  }
  view->OnInitialUpdate();
  // The text is not what the disk holds, and the emptied history cannot show that.
  doc->SetModifiedFlag(true);
  // The base's encoding served for reading; the document now gets the one noted with its last
  // state, which may differ.
  doc->SetEncoding({s.encoding, s.bom});
  doc->SetLineEndMode(s.lineEnds);
  auto* journal = doc->findChild<CDocJournal*>(QString(), Qt::FindDirectChildrenOnly);
  if (sameFile > 0) {
    // The copy gives up the path, since another window stands for that file; the property keeps it
    // for later counts.
    doc->SetPathName(QString());
    doc->SetTitle(ProgramQText(ProgramText::SecondRecoveredTitle,
                               {QFileInfo(path).fileName(), QString::number(sameFile + 1)}));
    doc->setProperty("lumbrelRecoveredFrom", path);
    if (journal) journal->Rebase();
  } else if (!j.base.isFile) {
    // A file that is gone is made again by Save.
    if (!path.isEmpty() && doc->GetPathName().isEmpty()) doc->SetPathName(path);
    if (journal) journal->Rebase();
  }
  // Noted positions may lie outside the rebuilt text: 120 in a text of 100 becomes 100. The lower
  // bound matters too, as Scintilla reads a negative caret as the end of the text.
  const auto clamp = [&](std::int64_t pos) { return std::clamp<std::int64_t>(pos, 0, edit.GetTextLength()); };
  edit.SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(clamp(s.anchor)),
                     static_cast<long>(clamp(s.caret)));
  // With no journal of this session to hold the text, the old file is left where it is.
  if (!journal) return true;
  // The text has a journal of this session at once; the old one becomes
  // this session's too (so no other start offers it meanwhile) and goes
  // when the text is saved.
  journal->WriteNow();
  const QString adopted = NewJournalPath();
  // If the rename fails, the old file keeps its name and a later start can offer it again; the
  // recovery still counts as done.
  if (QFile::rename(orphan.file, adopted)) journal->RemoveWhenSaved(Utf8(adopted));
  return true;
}

}  // namespace lumbrel
