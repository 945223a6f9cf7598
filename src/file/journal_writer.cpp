// SPDX-License-Identifier: GPL-3.0-or-later
#include "file/journal_writer.h"

#include "file/posix_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumbrel {

CJournalWriter::CJournalWriter() : m_thread([this] { Run(); }) {}

CJournalWriter::~CJournalWriter() {
  {
    std::lock_guard lock(m_mutex);
    m_stop = true;
  }
  m_wake.notify_all();
  m_thread.join();
}

void CJournalWriter::Write(std::string path, JournalEntry entry) {
  {
    std::lock_guard lock(m_mutex);
    for (Task& t : m_tasks)
      if (t.path == path && !t.remove) {
        t.entry = std::move(entry);
        return;
      }
    m_tasks.push_back({std::move(path), false, std::move(entry)});
  }
  m_wake.notify_all();
}

void CJournalWriter::Remove(std::string path) {
  {
    std::lock_guard lock(m_mutex);
    // A write still waiting is not needed any more.
    std::erase_if(m_tasks, [&](const Task& t) { return t.path == path && !t.remove; });
    m_tasks.push_back({std::move(path), true, {}});
  }
  m_wake.notify_all();
}

void CJournalWriter::Flush() {
  std::unique_lock lock(m_mutex);
  m_idle.wait(lock, [this] { return m_tasks.empty() && !m_busy; });
}

bool CJournalWriter::WriteFile(const std::string& path, std::initializer_list<std::string_view> parts) {
  const std::string temp = path + ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  bool ok = true;
  for (std::string_view part : parts) ok = ok && WriteAll(fd, part);
  ok = ok && ::fsync(fd) == 0;
  if (::close(fd) != 0 || !ok || ::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  FlushFolder(FolderOf(path));
  return true;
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
    m_busy = true;
    lock.unlock();
    if (task.remove) {
      ::unlink(task.path.c_str());
      ::unlink((task.path + ".tmp").c_str());
    } else if (const JournalFrame f = FrameJournal(task.entry, task.entry.text);
               !WriteFile(task.path, {f.head, task.entry.text, f.tail})) {
      std::fprintf(stderr, "recovery journal %s not written\n", task.path.c_str());
    }
    lock.lock();
    m_busy = false;
    if (m_tasks.empty()) m_idle.notify_all();
  }
}

}  // namespace lumbrel
