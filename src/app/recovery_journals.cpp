// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/recovery_journals.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/doc_manager.h"
#include "app/res_qt.h"
#include "file/journal_writer.h"
#include "editor/ui/html_edit.h"
#include "editor/ui/lumbrel_doc.h"
#include "editor/ui/lumbrel_view.h"
#include "file/posix_file.h"
#include "file/state_folder.h"
#include "insert/ui/app_message_box.h"

namespace lumbrel {

namespace {

const char kJournalSuffix[] = ".journal";
const char kLockSuffix[] = ".lock";

std::string Utf8(const QString& s) { return s.toUtf8().toStdString(); }
QString FromUtf8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The session of a journal "<session>-<n>.journal".
QString SessionOf(const QString& fileName) {
  const QString base = fileName.left(fileName.size() - qsizetype(sizeof kJournalSuffix - 1));
  return base.left(base.lastIndexOf(QLatin1Char('-')));
}

// True while a running copy holds the session's lock.
bool SessionAlive(const QString& lockPath) {
  const int fd = ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);
  return held;
}

}  // namespace

// The journal of one document, owned by the document.
class CRecoveryJournals::DocJournal : public QObject {
 public:
  DocJournal(CRecoveryJournals* owner, CLumbrelDoc* doc)
      : QObject(doc), m_owner(owner), m_doc(doc), m_path(Utf8(owner->NewJournalPath())) {
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &DocJournal::WriteNow);
    connect(doc, &CLumbrelDoc::textChanged, this, &DocJournal::Changed);
    connect(doc, &CLumbrelDoc::modifiedChanged, this, [this](bool modified) {
      if (modified) Changed();
      else Drop();
    });
    connect(doc, &CLumbrelDoc::lastViewRemoved, this, &DocJournal::Drop);
  }
  ~DocJournal() override { Drop(); }

  // Only the timer's restart is paid per keystroke.
  void Changed() {
    if (!m_timer.isActive()) {
      m_pendingSince.start();
      m_timer.start(m_owner->m_quietMs);
    } else if (m_pendingSince.elapsed() + m_owner->m_quietMs < m_owner->m_longestMs) {
      m_timer.start(m_owner->m_quietMs);
    }
  }

  void WriteNow() {
    m_timer.stop();
    CLumbrelView* view = m_doc->GetFirstView();
    if (!view || !m_doc->IsModified()) return Drop();
    CHtmlEdit& edit = view->GetEdit();
    JournalEntry e;
    e.writtenAtMs = QDateTime::currentMSecsSinceEpoch();
    e.anchor = edit.SendScintilla(QsciScintillaBase::SCI_GETANCHOR);
    e.caret = edit.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    e.path = Utf8(m_doc->GetPathName());
    e.title = Utf8(m_doc->GetTitle());
    // One copy of the text here; encoding, checksum and disk on the writer.
    e.text = std::string(view->GetSurface().TextView());
    m_owner->m_writer->Write(m_path, std::move(e));
    m_written = true;
  }

 private:
  void Drop() {
    m_timer.stop();
    if (m_written) m_owner->m_writer->Remove(m_path);
    m_written = false;
  }

  CRecoveryJournals* m_owner;
  CLumbrelDoc* m_doc;
  std::string m_path;
  QTimer m_timer;
  QElapsedTimer m_pendingSince;
  bool m_written = false;
};

CRecoveryJournals::CRecoveryJournals(const QString& folder, QObject* parent)
    : QObject(parent), m_folder(folder) {
  if (m_folder.isEmpty() || !MakePrivateFolder(QFile::encodeName(m_folder).toStdString())) {
    if (!m_folder.isEmpty()) std::fprintf(stderr, "recovery journals off: %s\n", Utf8(m_folder).c_str());
    return;
  }
  m_session = QStringLiteral("%1-%2").arg(::getpid()).arg(QRandomGenerator::global()->generate64(), 16, 16,
                                                            QLatin1Char('0'));
  const QByteArray lock = QFile::encodeName(QDir(m_folder).filePath(m_session + kLockSuffix));
  m_lockFd = ::open(lock.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (m_lockFd >= 0 && ::flock(m_lockFd, LOCK_EX | LOCK_NB) != 0) {
    ::close(m_lockFd);
    m_lockFd = -1;
  }
  if (m_lockFd >= 0) m_writer = std::make_unique<CJournalWriter>();
}

CRecoveryJournals::~CRecoveryJournals() {
  // The documents went first and asked for their journals' removal.
  m_writer.reset();
  if (m_lockFd < 0) return;
  ::unlink(QFile::encodeName(QDir(m_folder).filePath(m_session + kLockSuffix)).constData());
  ::close(m_lockFd);
}

QString CRecoveryJournals::DefaultFolder() { return QFile::decodeName(ProgramStateFolder().c_str()); }

void CRecoveryJournals::SetDelays(int quietMs, int longestMs) {
  m_quietMs = quietMs;
  m_longestMs = longestMs;
}

QString CRecoveryJournals::NewJournalPath() {
  return QDir(m_folder).filePath(QStringLiteral("%1-%2%3").arg(m_session).arg(++m_next).arg(kJournalSuffix));
}

void CRecoveryJournals::Track(CLumbrelDoc* doc) {
  if (IsActive()) new DocJournal(this, doc);
}

void CRecoveryJournals::Flush() {
  if (m_writer) m_writer->Flush();
}

std::vector<CRecoveryJournals::Orphan> CRecoveryJournals::FindOrphans() {
  std::vector<Orphan> found;
  if (!IsActive()) return found;
  const QDir dir(m_folder);
  QStringList sessions;
  for (const QString& name : dir.entryList({QStringLiteral("*") + kJournalSuffix}, QDir::Files)) {
    const QString session = SessionOf(name);
    if (session.isEmpty() || session == m_session || SessionAlive(dir.filePath(session + kLockSuffix))) continue;
    sessions.append(session);
    QFile f(dir.filePath(name));
    std::optional<JournalEntry> entry;
    if (f.open(QIODevice::ReadOnly)) {
      const QByteArray bytes = f.readAll();
      entry = DecodeJournal(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    }
    if (!entry) {
      // Damaged: never offered as good.
      std::fprintf(stderr, "damaged recovery journal refused: %s\n", Utf8(f.fileName()).c_str());
      QFile::remove(f.fileName());
      continue;
    }
    found.push_back({f.fileName(), std::move(*entry)});
  }
  // What dead sessions left besides journals: half-written ones, locks.
  for (const QString& name : dir.entryList({QStringLiteral("*.tmp"), QStringLiteral("*") + kLockSuffix}, QDir::Files)) {
    const QString base = name.section(QLatin1Char('.'), 0, 0);
    const QString session = name.endsWith(kLockSuffix) ? base : SessionOf(name.chopped(4));
    if (session == m_session || SessionAlive(dir.filePath(session + kLockSuffix))) continue;
    if (name.endsWith(kLockSuffix) && sessions.contains(session)) continue;
    QFile::remove(dir.filePath(name));
  }
  std::sort(found.begin(), found.end(),
            [](const Orphan& a, const Orphan& b) { return a.entry.writtenAtMs < b.entry.writtenAtMs; });
  return found;
}

void CRecoveryJournals::OfferRecovery(CDocManager* docs, QWidget* boxParent) {
  for (const Orphan& orphan : FindOrphans()) {
    const JournalEntry& e = orphan.entry;
    const QString name = e.path.empty() ? FromUtf8(e.title) : QDir::toNativeSeparators(FromUtf8(e.path));
    const QString when = QDateTime::fromMSecsSinceEpoch(e.writtenAtMs).toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    QMessageBox box(boxParent);
    SetUpQuestion(box, ProgramQText(ProgramText::RecoverAsk, {name, when}));
    QPushButton* recover = box.addButton(ProgramQText(ProgramText::ButtonRecover), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(ProgramQText(ProgramText::ButtonDiscard), QMessageBox::DestructiveRole);
    QPushButton* later = box.addButton(ProgramQText(ProgramText::ButtonLater), QMessageBox::RejectRole);
    box.setDefaultButton(recover);
    box.setEscapeButton(later);
    box.exec();
    if (box.clickedButton() == recover) {
      Recover(docs, orphan);
    } else if (box.clickedButton() == discard) {
      m_writer->Remove(Utf8(orphan.file));
    }
  }
}

void CRecoveryJournals::Recover(CDocManager* docs, const Orphan& orphan) {
  const JournalEntry& e = orphan.entry;
  const QString path = FromUtf8(e.path);
  CLumbrelDoc* doc = nullptr;
  if (!path.isEmpty() && QFileInfo(path).isFile()) doc = docs->OpenDocumentFile(path);
  if (!doc) {
    doc = docs->OnFileNew();
    // A file that is gone is made again by Save.
    if (!path.isEmpty()) doc->SetPathName(path);
  }
  CLumbrelView* view = doc->GetFirstView();
  if (!view) return;
  view->GetSurface().SetText(e.text);
  view->OnInitialUpdate();
  doc->SetModifiedFlag(true);
  const auto clamp = [&](std::int64_t pos) { return std::clamp<std::int64_t>(pos, 0, static_cast<std::int64_t>(e.text.size())); };
  view->GetEdit().SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(clamp(e.anchor)),
                                static_cast<long>(clamp(e.caret)));
  // The text has a journal of this session before the old one goes.
  if (auto* journal = doc->findChild<DocJournal*>(QString(), Qt::FindDirectChildrenOnly)) journal->WriteNow();
  m_writer->Remove(Utf8(orphan.file));
}

}  // namespace lumbrel
