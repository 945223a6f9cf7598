// SPDX-License-Identifier: GPL-3.0-or-later
#include "file/journal_writer.h"

#include "file/file_digest.h"
#include "file/posix_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumbrel {

// Callers queue tasks under m_mutex, and one thread takes them from the front and runs them with
// the mutex released, so queueing does not wait for the disk. A start writes a whole new journal
// through WriteFile, an append adds to the one there, and both end in a report. m_torn and
// m_digests are used by that thread alone and need no lock. The thread is the last member, so all
// it uses is built before Run begins.
CJournalWriter::CJournalWriter(Report report) : m_report(std::move(report)), m_thread([this] { Run(); }) {}

CJournalWriter::~CJournalWriter() {
  {
    std::lock_guard lock(m_mutex);
    m_stop = true;
  }
  m_wake.notify_all();
  // Run leaves only once the queue is empty, so this waits for the tasks still queued.
  m_thread.join();
}

void CJournalWriter::StartOnText(std::string journal, std::shared_ptr<const std::string> text, std::string log) {
  Push({Kind::StartOnText, std::move(journal), std::move(log), std::move(text), {}});
}

void CJournalWriter::StartOnFile(std::string journal, FileBase base, std::string log) {
  Push({Kind::StartOnFile, std::move(journal), std::move(log), {}, std::make_shared<FileBase>(std::move(base))});
}

void CJournalWriter::Append(std::string journal, std::string log, std::shared_ptr<const FileBase> base) {
  Push({Kind::Append, std::move(journal), std::move(log), {}, std::move(base)});
}

void CJournalWriter::Remove(std::string journal) { Push({Kind::Remove, std::move(journal), {}, {}, {}}); }

void CJournalWriter::Prepare(FileBase base) {
  Push({Kind::Prepare, {}, {}, {}, std::make_shared<FileBase>(std::move(base))});
}

void CJournalWriter::Push(Task task) {
  {
    std::lock_guard lock(m_mutex);
    // What still waits for the same journal: appends join, and a start or a
    // removal makes the writes before it pointless.
    if (task.kind != Kind::Prepare) {
      // Only the last task is joined, which keeps the order across journals: appends of "a" and
      // then "b" become one task with log "ab" and one flush. After a Remove the append stays a
      // task of its own.
      if (task.kind == Kind::Append && !m_tasks.empty()) {
        Task& last = m_tasks.back();
        if (last.journal == task.journal && last.kind != Kind::Remove) {
          last.log += task.log;
          if (task.base) last.base = std::move(task.base);
          return;
        }
      }
      if (task.kind != Kind::Append)
        std::erase_if(m_tasks, [&](const Task& t) { return t.journal == task.journal && t.kind != Kind::Prepare; });
    }
    m_tasks.push_back(std::move(task));
  }
  m_wake.notify_all();
}

void CJournalWriter::Flush() {
  std::unique_lock lock(m_mutex);
  // An empty queue alone is not enough: the task being done has already left it, and m_busy stands
  // for that one.
  m_idle.wait(lock, [this] { return m_tasks.empty() && !m_busy; });
}

bool CJournalWriter::WriteFile(const std::string& path, std::initializer_list<std::string_view> parts) {
  const std::string temp = path + ".tmp";
  ::unlink(temp.c_str());  // a leftover of a crash, or someone's link
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  bool ok = true;
  for (std::string_view part : parts) ok = ok && WriteAll(fd, part);
  // Flushed before the rename; otherwise a crash could leave the journal's name on a file whose
  // bytes never reached the disk.
  ok = ok && ::fsync(fd) == 0;
  // Saved here because the close and unlink below may change errno.
  int error = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
    if (ok) error = errno;
    ::unlink(temp.c_str());
    errno = error;
    return false;
  }
  return FlushFolder(FolderOf(path));
}

bool CJournalWriter::BaseStillOnDisk(const FileBase& base) const {
  return FileStamp::Of(base.path) == base.stamp;
}

void CJournalWriter::Do(Task& task) {
  Outcome outcome = Outcome::Written;
  errno = 0;
  switch (task.kind) {
    case Kind::Remove:
      m_torn.erase(task.journal);
      ::unlink(task.journal.c_str());
      ::unlink((task.journal + ".tmp").c_str());
      FlushFolder(FolderOf(task.journal));
      return;
    case Kind::Prepare:
      if (auto d = DigestFile(task.base->path); d && d->stamp == task.base->stamp)
        m_digests[task.base->path] = {d->stamp, d->sha256};
      return;
    case Kind::StartOnText: {
      const JournalFrame f = TextBaseFrame(*task.text);
      if (!WriteFile(task.journal, {JournalStart(), f.head, *task.text, f.tail, task.log})) outcome = Outcome::Failed;
      break;
    }
    case Kind::StartOnFile: {
      const FileBase& b = *task.base;
      std::optional<Sha256> sha;
      // A digest taken by Prepare or an earlier start serves only while its stamp equals the one
      // the document read; otherwise the file is read again here.
      if (auto it = m_digests.find(b.path); it != m_digests.end() && it->second.stamp == b.stamp)
        sha = it->second.sha256;
      if (!sha)
        if (auto d = DigestFile(b.path); d && d->stamp == b.stamp) sha = d->sha256;
      // The disk is asked once more, since a digest from the map says nothing about changes made
      // after it was taken.
      if (!sha || !BaseStillOnDisk(b)) {
        outcome = Outcome::BaseGone;
        break;
      }
      m_digests[b.path] = {b.stamp, *sha};
      JournalBase base;
      base.isFile = true;
      base.path = b.path;
      base.size = static_cast<std::uint64_t>(b.stamp.size);
      base.sha256 = *sha;
      base.encoding = b.encoding;
      base.bom = b.bom;
      base.textSize = b.textSize;
      if (!WriteFile(task.journal, {JournalStart(), FileBaseRecord(base), task.log})) outcome = Outcome::Failed;
      break;
    }
    case Kind::Append: {
      if (m_torn.count(task.journal)) {
        outcome = Outcome::Failed;
        break;
      }
      if (task.base && !BaseStillOnDisk(*task.base)) {
        outcome = Outcome::BaseGone;
        break;
      }
      // Without O_CREAT an append to a journal that was never started fails, instead of making a
      // file that lacks its beginning.
      const int fd = ::open(task.journal.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
      bool ok = fd >= 0 && WriteAll(fd, task.log) && ::fdatasync(fd) == 0;
      const int error = errno;
      if (fd >= 0 && ::close(fd) != 0 && ok) ok = false;
      if (!ok) {
        errno = error;
        outcome = Outcome::Failed;
      }
      break;
    }
  }
  const int error = errno;
  // BaseGone marks the journal too, so later appends report Failed until a start succeeds or a
  // Remove clears the mark.
  if (outcome == Outcome::Written) m_torn.erase(task.journal);
  else m_torn[task.journal] = true;
  if (outcome == Outcome::Failed) std::fprintf(stderr, "recovery journal %s not written\n", task.journal.c_str());
  if (m_report) m_report(task.journal, outcome, outcome == Outcome::Written ? 0 : error);
}

void CJournalWriter::Run() {
  std::unique_lock lock(m_mutex);
  for (;;) {
    m_wake.wait(lock, [this] { return m_stop || !m_tasks.empty(); });
    if (m_tasks.empty()) {
      if (m_stop) return;
      continue;
    }
    Task task = std::move(m_tasks.front());
    m_tasks.pop_front();
    // Set before the lock is let go, so Flush cannot see an empty queue and return while this task
    // still runs.
    m_busy = true;
    lock.unlock();
    Do(task);
    lock.lock();
    m_busy = false;
    if (m_tasks.empty()) m_idle.notify_all();
  }
}

}  // namespace lumbrel
