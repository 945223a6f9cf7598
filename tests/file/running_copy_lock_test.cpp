// SPDX-License-Identifier: GPL-3.0-or-later
// Who owns the running-copy name: the lock is one holder's at a time, held
// while that process lives (stopped or not) and free the moment it dies,
// and never taken through a link or on a file that is not the user's.
#include "file/running_copy_lock.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

#include "support/temp_dir.h"

namespace lumbrel::test {
namespace {

using R = RunningCopyLock::Result;

// A child process that takes the lock and then waits to be killed.
pid_t HolderProcess(const std::string& path) {
  int ready[2];
  if (pipe(ready) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    RunningCopyLock lock;
    const char ok = lock.Take(path) == R::Taken ? 1 : 0;
    (void)!write(ready[1], &ok, 1);
    for (;;) pause();
  }
  char ok = 0;
  (void)!read(ready[0], &ok, 1);
  close(ready[0]);
  close(ready[1]);
  return ok ? pid : -1;
}

TEST(RunningCopyLock, OneHolderWhileItLivesStoppedOrNot) {
  TempDir dir;
  const std::string path = dir.Prefix() + "running.lock";
  const pid_t holder = HolderProcess(path);
  ASSERT_GT(holder, 0);
  RunningCopyLock mine;
  EXPECT_EQ(mine.Take(path), R::Held);
  // A stopped owner is still the owner.
  kill(holder, SIGSTOP);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(mine.Take(path), R::Held);
  // Killed: the kernel lets the lock go, with no file to clean up first.
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
  EXPECT_EQ(mine.Take(path), R::Taken);
  EXPECT_TRUE(mine.IsTaken());
  // Another open in the same process is another holder.
  RunningCopyLock second;
  EXPECT_EQ(second.Take(path), R::Held);
  mine.Release();
  EXPECT_EQ(second.Take(path), R::Taken);
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(RunningCopyLock, NoLockThroughALinkOrOnSomethingElse) {
  TempDir dir;
  dir.Write("target", "");
  std::filesystem::create_symlink(dir.Path() / "target", dir.Path() / "link.lock");
  std::filesystem::create_directory(dir.Path() / "folder.lock");
  ASSERT_EQ(mkfifo((dir.Prefix() + "fifo.lock").c_str(), 0600), 0);
  for (const char* name : {"link.lock", "folder.lock", "fifo.lock", "missing/x.lock"}) {
    RunningCopyLock lock;
    EXPECT_EQ(lock.Take(dir.Prefix() + name), R::Failed) << name;
    EXPECT_FALSE(lock.IsTaken()) << name;
  }
}

TEST(RunningCopyLock, AnotherUsersFileIsNotUsed) {
  if (geteuid() != 0) GTEST_SKIP() << "a file of another user needs root";
  TempDir dir;
  const std::string path = dir.Prefix() + "theirs.lock";
  dir.Write("theirs.lock", "");
  ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
  RunningCopyLock lock;
  EXPECT_EQ(lock.Take(path), R::Failed);
}

}  // namespace
}  // namespace lumbrel::test
