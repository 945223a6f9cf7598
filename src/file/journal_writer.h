// SPDX-License-Identifier: GPL-3.0-or-later
// CJournalWriter: writes and removes recovery journals on a thread of its
// own, in the order asked, so that the keystroke path never waits for a
// disk. A write goes to a temporary file that is flushed and then renamed
// over the journal, so a crash at any moment leaves the journal before or
// after, never a mixture; a newer write of the same journal that is still
// waiting replaces the older one.
#pragma once

#include <condition_variable>
#include <deque>
#include <initializer_list>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "editor/recovery_journal.h"

namespace lumbrel {

class CJournalWriter {
 public:
  CJournalWriter();
  // Finishes what was asked before it returns.
  ~CJournalWriter();

  void Write(std::string path, JournalEntry entry);
  void Remove(std::string path);
  // Waits until everything asked so far is done.
  void Flush();

  // The write itself, on the calling thread, of the parts one after the
  // other: false when any step failed (the old journal, if any, is then
  // untouched).
  static bool WriteFile(const std::string& path, std::initializer_list<std::string_view> parts);

 private:
  struct Task {
    std::string path;
    bool remove = false;
    JournalEntry entry;
  };
  void Run();

  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::condition_variable m_idle;
  std::deque<Task> m_tasks;
  bool m_busy = false;
  bool m_stop = false;
  std::thread m_thread;
};

}  // namespace lumbrel
