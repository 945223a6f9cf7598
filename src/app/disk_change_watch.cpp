// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/disk_change_watch.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include "app/doc_manager.h"
#include "app/res_qt.h"
#include "editor/ui/lumbrel_doc.h"
#include "insert/ui/app_message_box.h"

namespace lumbrel {

namespace {

// A program that saves by writing a new file and renaming it over the old
// one, or by emptying and rewriting it, is done by then.
constexpr int kSettleMs = 200;
// While a dialog is up the user is busy with it.
constexpr int kModalRetryMs = 200;

// The file's path as the texts name it.
QString Text(ProgramText text, const CLumbrelDoc* doc) {
  return ProgramQText(text, {QDir::toNativeSeparators(doc->GetPathName())});
}

}  // namespace

CDiskChangeWatch::CDiskChangeWatch(CDocManager* docs, QWidget* boxParent)
    : QObject(docs), m_docs(docs), m_boxParent(boxParent) {
  m_check.setSingleShot(true);
  connect(&m_check, &QTimer::timeout, this, &CDiskChangeWatch::CheckAll);
  connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, [this](const QString& path) {
    // A file renamed over the name is another file: watch that one.
    m_watcher.removePath(path);
    if (QFileInfo::exists(path)) m_watcher.addPath(path);
    CheckSoon(kSettleMs);
  });
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
    if (state == Qt::ApplicationActive) CheckSoon();
  });
}

void CDiskChangeWatch::Track() {
  QStringList wanted;
  const QList<CLumbrelDoc*> docs = m_docs->Documents();
  for (CLumbrelDoc* doc : docs)
    if (!doc->GetPathName().isEmpty() && QFileInfo::exists(doc->GetPathName())) wanted.append(doc->GetPathName());
  QStringList stale;
  for (const QString& path : m_watcher.files())
    if (!wanted.contains(path)) stale.append(path);
  if (!stale.isEmpty()) m_watcher.removePaths(stale);
  const QStringList watched = m_watcher.files();
  for (const QString& path : wanted)
    if (!watched.contains(path)) m_watcher.addPath(path);
  for (auto it = m_noticed.begin(); it != m_noticed.end();)
    it = docs.contains(const_cast<CLumbrelDoc*>(it.key())) ? std::next(it) : m_noticed.erase(it);
}

void CDiskChangeWatch::CheckSoon(int delayMs) {
  if (!m_check.isActive() || m_check.remainingTime() > delayMs) m_check.start(delayMs);
}

void CDiskChangeWatch::CheckAll() {
  // A question's own event loop may come back here: one at a time.
  if (m_checking) return;
  if (QApplication::activeModalWidget()) {
    CheckSoon(kModalRetryMs);
    return;
  }
  m_checking = true;
  // An answer may close documents or open others.
  const QList<CLumbrelDoc*> docs = m_docs->Documents();
  for (const QPointer<CLumbrelDoc>& doc : QList<QPointer<CLumbrelDoc>>(docs.begin(), docs.end()))
    if (doc && m_docs->Documents().contains(doc.data())) Check(doc);
  m_checking = false;
  Track();
}

void CDiskChangeWatch::Check(CLumbrelDoc* doc) {
  if (doc->GetPathName().isEmpty()) return;
  const FileStamp now = FileStamp::Of(QFile::encodeName(doc->GetPathName()).toStdString());
  if (now == doc->DiskStamp() || (m_noticed.contains(doc) && m_noticed[doc] == now)) return;
  m_noticed[doc] = now;
  if (!now.exists || !now.regular) {
    // The text is all that is left of the file: closing must not drop it
    // unasked.
    doc->SetModifiedFlag(true);
    ShowAppMessage(m_boxParent, Text(now.exists ? ProgramText::NotAFileTell : ProgramText::DeletedOnDiskTell, doc));
    return;
  }
  const bool modified = doc->IsModified();
  if (!AskYesNo(Text(modified ? ProgramText::ChangedOnDiskModifiedAsk : ProgramText::ChangedOnDiskAsk, doc), !modified))
    return;
  const QPointer<CLumbrelDoc> alive(doc);
  m_docs->ReloadDocument(doc);
  if (alive) m_noticed.remove(doc);
}

bool CDiskChangeWatch::ConfirmOverwrite(CLumbrelDoc* doc) {
  const FileStamp now = FileStamp::Of(QFile::encodeName(doc->GetPathName()).toStdString());
  // A deleted file is made again without asking; one that appeared since
  // the document was opened with no file there is another program's.
  if (!now.exists || now == doc->DiskStamp()) return true;
  QMessageBox box(m_boxParent);
  SetUpQuestion(box, Text(ProgramText::OverwriteChangedAsk, doc));
  box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
  box.button(QMessageBox::Ok)->setText(ProgramQText(ProgramText::ButtonOverwrite));
  box.button(QMessageBox::Cancel)->setText(ProgramQText(ProgramText::ButtonCancel));
  box.setDefaultButton(QMessageBox::Cancel);
  box.setEscapeButton(QMessageBox::Cancel);
  return box.exec() == QMessageBox::Ok;
}

bool CDiskChangeWatch::AskYesNo(const QString& text, bool yesByDefault) {
  QMessageBox box(m_boxParent);
  SetUpQuestion(box, text);
  box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
  box.button(QMessageBox::Yes)->setText(ProgramQText(ProgramText::ButtonYes));
  box.button(QMessageBox::No)->setText(ProgramQText(ProgramText::ButtonNo));
  box.setDefaultButton(yesByDefault ? QMessageBox::Yes : QMessageBox::No);
  box.setEscapeButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

}  // namespace lumbrel
