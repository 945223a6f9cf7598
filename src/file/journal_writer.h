// SPDX-License-Identifier: GPL-3.0-or-later
// CJournalWriter: puts recovery journals on disk on a thread of its own, in
// the order asked, so that the keystroke path never waits for a disk.
//
// A journal is started (or compacted) by a write to a temporary file that
// is flushed and renamed over it, so a crash leaves the journal before or
// after, never a mixture; edits after that are appended and flushed, and a
// crash in an append leaves a last record cut short, which a reader stops
// at. Once a write to a journal failed, nothing more is appended to it
// until it is started again: an append after a torn one would be lost
// behind it.
//
// A journal whose base is a file is started only while that file is still
// what the document read (its stamp unchanged, its SHA-256 taken then), and
// appended to only while it stays so; otherwise the write is refused as
// BaseGone and the document must start it again from a snapshot.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "editor/recovery_journal.h"
#include "file/file_stamp.h"

namespace lumbrel {

class CJournalWriter {
 public:
  enum class Outcome { Written, Failed, BaseGone };
  // Told on the writer's thread after each start or append.
  using Report = std::function<void(const std::string& journal, Outcome outcome, int error)>;

  // The file a journal's edits apply to, as the document read it.
  struct FileBase {
    std::string path;
    FileStamp stamp;
    std::string encoding;
    bool bom = false;
    std::uint64_t textSize = 0;  // of the text reading it gives
  };

  explicit CJournalWriter(Report report = {});
  // Finishes what was asked before it returns.
  ~CJournalWriter();

  // Starts a journal on a snapshot: the text (held until written), then log.
  void StartOnText(std::string journal, std::shared_ptr<const std::string> text, std::string log);
  // Starts a journal on a file, then log.
  void StartOnFile(std::string journal, FileBase base, std::string log);
  // Appends to a started journal; base is the file's when it has one.
  void Append(std::string journal, std::string log, std::shared_ptr<const FileBase> base = {});
  void Remove(std::string journal);
  // Takes the file's digest now, off the keystroke path, for a start later.
  void Prepare(FileBase base);
  // Waits until everything asked so far is done.
  void Flush();

  // The write itself, on the calling thread, of the parts one after the
  // other: false with errno set when any step failed (the old journal, if
  // any, is then untouched).
  static bool WriteFile(const std::string& path, std::initializer_list<std::string_view> parts);

 private:
  enum class Kind { StartOnText, StartOnFile, Append, Remove, Prepare };
  struct Task {
    Kind kind;
    std::string journal;
    std::string log;
    std::shared_ptr<const std::string> text;
    std::shared_ptr<const FileBase> base;
  };
  void Push(Task task);
  void Run();
  void Do(Task& task);
  bool BaseStillOnDisk(const FileBase& base) const;

  Report m_report;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::condition_variable m_idle;
  std::deque<Task> m_tasks;
  bool m_busy = false;
  bool m_stop = false;
  // Writer thread only.
  std::map<std::string, bool> m_torn;  // journals an append may not follow
  struct Digest {
    FileStamp stamp;
    Sha256 sha256;
  };
  std::map<std::string, Digest> m_digests;  // by file path
  std::thread m_thread;
};

}  // namespace lumbrel
