// SPDX-License-Identifier: GPL-3.0-or-later
// Safe copies no one else can touch, stamps that tell another program's
// rewrite from the save's own, and saves where a rename is refused.
#include <fcntl.h>
#include <grp.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <thread>

#include "file/file_saver.h"
#include "file/file_stamp.h"
#include "file/left_copies.h"
#include "file/safe_copy.h"
#include "support/temp_dir.h"
#include "support/write_faults.h"

namespace lumbrel::test {
namespace {

namespace fs = std::filesystem;

std::string Read(const std::string& path) { return ReadFileBytes(path); }

void Overwrite(const std::string& path, const std::string& bytes) { OverwriteFile(path, bytes); }

// A folder that does not exist reads as empty, because the error code swallows the failure. The
// set also makes comparisons independent of directory order.
std::set<std::string> Entries(const std::string& folder) {
  std::set<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec)) names.insert(e.path().filename().string());
  return names;
}

// Stops at the first step that fails. The saver belongs to the caller, who can still ask it for
// its error, method or stamp afterwards.
bool Save(FileSaver& saver, const std::string& path, const std::string& copies, const std::string& bytes) {
  return saver.Open(path, copies) && saver.Write(bytes) && saver.Commit();
}

const std::string kOld = "<P>old</P>\r\n";
const std::string kNew = "<P>the new text</P>\r\n";

// ---- names

TEST(SafeCopyName, EveryPathHasNamesOfItsOwnThatSayWhoseTheyAre) {
  // Chosen to collide under careless escaping. If a slash became %2F and a percent sign were left
  // alone, a/b and a%2Fb would get one name; a%252Fb is a%2Fb with its percent sign already
  // escaped once.
  const std::string paths[] = {"/tmp/x/a%b", "/tmp/x/a/b", "/tmp/x%a/b", "/tmp/x/a%2Fb", "/tmp/x/a%252Fb"};
  std::set<std::string> names;
  for (const std::string& p : paths) {
    // The number is the same for all the paths, so any difference between the names has to come
    // from the path.
    const std::string name = SafeCopy::NameFor(p, 7);
    EXPECT_EQ(name.find('/'), std::string::npos) << name;
    EXPECT_EQ(SafeCopy::TargetOf(name), p) << name;
    names.insert(name);
  }
  EXPECT_EQ(names.size(), std::size(paths)) << "no two paths share a name";
  EXPECT_NE(SafeCopy::NameFor(paths[0], 1), SafeCopy::NameFor(paths[0], 2)) << "nor two saves of one file";
  // This path is 311 bytes long, more than the 255 a file name may have, so the name cannot simply
  // spell it out.
  const std::string deep = "/" + std::string(300, 'd') + "/page.html";
  // The 5 is the length of ".part", which leaves at most 250 bytes for the name itself.
  EXPECT_LE(SafeCopy::NameFor(deep, 1).size() + 5, 255u) << "fits a name, with .part";
  // A name that is not in the form of a safe copy yields no target, rather than a wrong one.
  EXPECT_EQ(SafeCopy::TargetOf("notes.txt"), std::nullopt);
}

TEST(SafeCopyName, ALeftCopyIsNeitherOverwrittenNorDroppedByTheNextSave) {
  TempDir dir;
  const std::string file = dir.Prefix() + "page.html", copies = dir.Prefix() + "copies";
  Overwrite(file, kOld);
  fs::create_hard_link(file, dir.Prefix() + "other.html");  // in place
  int fd = ::open(file.c_str(), O_RDONLY);
  SafeCopy left;
  ASSERT_TRUE(left.Make(fd, file, copies));
  ::close(fd);
  const std::string leftPath = left.Path();
  left.Keep();  // as a crash leaves it
  Overwrite(file, "torn");

  FileSaver saver;
  ASSERT_TRUE(Save(saver, file, copies, kNew)) << std::strerror(saver.Error());
  EXPECT_EQ(Read(leftPath), kOld) << "the only whole old bytes stay until the user decides";
  const std::vector<LeftCopy> found = FindLeftCopies(copies);
  // The save in place has dropped the copy it made for itself, so the one found is the earlier
  // copy. Its bytes differ from the new text now in the file.
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].copy, leftPath);
  EXPECT_EQ(found[0].target, file);
  ASSERT_TRUE(RestoreLeftCopy(found[0], copies));
  EXPECT_EQ(Read(file), kOld);
  EXPECT_EQ(Read(dir.Prefix() + "other.html"), kOld) << "put back in place, links kept";
  EXPECT_TRUE(Entries(copies).empty());
}

// ---- placement, against another user's traps (root, with users of the test's own)

TestUser& Victim() {
  // Created on the first call and kept until the process ends. The test asks for root before
  // calling this, so a run without root makes no user.
  static TestUser user("lbtv");
  return user;
}
TestUser& Attacker() {
  static TestUser user("lbta");
  return user;
}

struct Trap {
  // Also the suffix of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  // What the attacker puts at `at`; `bait` is a file of the attacker's own.
  std::function<void(const std::string& at, const std::string& bait)> set;
};

void PrintTo(const Trap& t, std::ostream* os) { *os << t.name; }

const Trap kTraps[] = {
    {"FileReadyToReceiveTheBytes", [](const std::string& at, const std::string&) { Overwrite(at, ""); ::chmod(at.c_str(), 0666); }},
    {"FifoThatWouldFreezeTheSave", [](const std::string& at, const std::string&) { ::mkfifo(at.c_str(), 0666); }},
    {"SymlinkToTheAttackersFile", [](const std::string& at, const std::string& bait) { fs::create_symlink(bait, at); }},
    {"Folder", [](const std::string& at, const std::string&) { fs::create_directory(at); ::chmod(at.c_str(), 0777); }},
};

class SafeCopyPlacement : public testing::TestWithParam<Trap> {};

// The victim saves a hard-linked file (so in place) in a world-writable
// sticky folder, while the folder for safe copies is the attacker's.
// Before, the copy went beside the file, into whatever the attacker put
// there under its name.
TEST_P(SafeCopyPlacement, NothingIsWrittenBesideTheFileInAFolderOthersMayWrite) {
  // The order matters: root is checked before either user is asked for, since asking creates them.
  if (::geteuid() != 0) GTEST_SKIP() << "needs root for users of its own";
  if (!Victim().Ready()) GTEST_SKIP() << Victim().Why();
  if (!Attacker().Ready()) GTEST_SKIP() << Attacker().Why();
  TempDir dir;
  ::chmod(dir.Path().c_str(), 0755);
  const std::string shared = dir.Prefix() + "shared", file = shared + "/page.html";
  fs::create_directory(shared);
  ::chmod(shared.c_str(), 01777);
  Overwrite(file, kOld);
  fs::create_hard_link(file, shared + "/other.html");
  // Owner and mode belong to the inode, so this covers other.html too. The victim can then write
  // the file in place.
  ASSERT_EQ(::chown(file.c_str(), Victim().Uid(), Victim().Gid()), 0);
  // World-writable once its mode is set below, so bytes sent through the symlink trap would really
  // land here and be noticed.
  const std::string bait = dir.Prefix() + "bait";
  Overwrite(bait, "");
  ASSERT_EQ(::chown(bait.c_str(), Attacker().Uid(), Attacker().Gid()), 0);
  ::chmod(bait.c_str(), 0666);
  // Where the copy used to go, and its half-made name.
  for (const std::string& at : {shared + "/.page.html.lumbrel-old", shared + "/.page.html.lumbrel-old.part"}) {
    GetParam().set(at, bait);
    // Changes the owner of the symlink itself; chown would follow it to the bait and leave the
    // link with root.
    ASSERT_EQ(::lchown(at.c_str(), Attacker().Uid(), Attacker().Gid()), 0);
  }
  const std::string copies = dir.Prefix() + "copies";
  // Given to the other user but open to everyone, so the victim could create files here. A refusal
  // therefore cannot be put down to a plain permission error.
  fs::create_directory(copies);
  ASSERT_EQ(::chown(copies.c_str(), Attacker().Uid(), Attacker().Gid()), 0);
  ::chmod(copies.c_str(), 0777);
  // Taken with the traps already in place, so the later comparison shows both that they are still
  // there and that nothing was added.
  const std::set<std::string> names = Entries(shared);

  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  // Giving up root cannot be undone, so the save runs in a child and its two results come back
  // through the pipe.
  const pid_t child = ::fork();
  if (child == 0) {
    ::alarm(10);  // a save that blocks on the FIFO ends the child
    ::close(fds[0]);
    int report[2] = {0, 0};
    const gid_t groups[] = {Victim().Gid()};
    // The user id goes last: once it is no longer root, the process may not change its groups. If
    // a step fails the report stays 0, 0, and the check on report[1] fails instead of passing for
    // a refusal.
    if (::setgroups(1, groups) == 0 && ::setgid(Victim().Gid()) == 0 && ::setuid(Victim().Uid()) == 0) {
      FileSaver saver;
      report[0] = Save(saver, file, copies, kNew);
      report[1] = saver.NoSafeCopy();
    }
    (void)!::write(fds[1], report, sizeof report);
    ::_exit(0);
  }
  ::close(fds[1]);
  int report[2] = {-1, -1};
  // With the parent's write end closed, a child ended by the alarm gives end of file here, so the
  // read returns 0 and got is false.
  const bool got = ::read(fds[0], report, sizeof report) == static_cast<ssize_t>(sizeof report);
  ::close(fds[0]);
  ::waitpid(child, nullptr, 0);
  ASSERT_TRUE(got) << "the save came back (not frozen)";
  EXPECT_FALSE(report[0]) << "refused: no folder of the victim's own for the copy";
  EXPECT_TRUE(report[1]);
  EXPECT_EQ(Read(file), kOld);
  EXPECT_EQ(Read(bait), "") << "the attacker got no bytes";
  EXPECT_EQ(Entries(shared), names);
  EXPECT_TRUE(Entries(copies).empty());
  const std::string part = shared + "/.page.html.lumbrel-old.part";
  // Looks at the entry without following it, so only the plain-file trap is read. Reading the FIFO
  // would block, and the symlink's target was checked above as the bait.
  if (fs::is_regular_file(fs::symlink_status(part))) {
    EXPECT_EQ(Read(part), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Traps, SafeCopyPlacement, testing::ValuesIn(kTraps),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- stamps

// Another program's rewrite just after the save, as a formatter or a sync
// client does it: the save's stamp must not take it for the save's own.
struct Rewrite {
  const char* name;
  // The inode stays the same too, so the stamp needs something else to differ by, such as the
  // change time, which futimens cannot set back.
  bool restoreTime;  // as `touch -r` does: same size, same modification time
  bool theMomentItIsRenamed;  // a watcher that acts on the rename itself
};

void PrintTo(const Rewrite& r, std::ostream* os) { *os << r.name; }

const Rewrite kRewrites[] = {
    {"ByAWatcherTheMomentItIsRenamedIntoPlace", false, true},
    {"ThatSetsBackSizeAndModificationTime", true, false},
};

void RewriteSameSize(const std::string& file, bool restoreTime) {
  // Taken before the write, so these are the size and times the save left behind.
  struct stat st {};
  ::stat(file.c_str(), &st);
  // Opened without truncating and overwritten from offset 0 with as many bytes as it had: 21
  // letters R for the 21 bytes of kNew. Size and inode stay as they were.
  const int fd = ::open(file.c_str(), O_WRONLY);
  const std::string other(static_cast<std::size_t>(st.st_size), 'R');
  (void)!::pwrite(fd, other.data(), other.size(), 0);
  if (restoreTime) {
    const timespec times[2] = {st.st_atim, st.st_mtim};
    ::futimens(fd, times);
  }
  ::close(fd);
}

class SaveStamp : public testing::TestWithParam<Rewrite> {};

TEST_P(SaveStamp, IsNotFooledByARewriteRightAfterTheSave) {
  const Rewrite& r = GetParam();
  // The outcome hangs on how closely the rewrite follows the save, so one lucky run would prove
  // little.
  for (int run = 0; run < 5; ++run) {
    TempDir dir;
    const std::string file = dir.Prefix() + "page.html";
    Overwrite(file, kOld);
    const int watch = ::inotify_init1(IN_CLOEXEC);
    // Set before the save starts, so the rename cannot slip by unseen and leave the watcher
    // waiting in read.
    ASSERT_GE(::inotify_add_watch(watch, dir.Path().c_str(), IN_MOVED_TO), 0);
    std::thread watcher;
    if (r.theMomentItIsRenamed)
      watcher = std::thread([&] {
        alignas(inotify_event) char buf[4096];
        if (::read(watch, buf, sizeof buf) > 0) RewriteSameSize(file, r.restoreTime);
      });
    FileSaver saver;
    ASSERT_TRUE(Save(saver, file, dir.Prefix() + "copies", kNew));
    ASSERT_EQ(saver.GetMethod(), FileSaver::Method::Rename);
    // Either way the rewrite is finished before the stamps are compared.
    if (watcher.joinable()) watcher.join();
    else RewriteSameSize(file, r.restoreTime);
    ::close(watch);
    // Without this, a stamp of no file would differ from the real one and the next check would
    // pass for nothing.
    EXPECT_TRUE(saver.Stamp().exists);
    EXPECT_NE(saver.Stamp(), FileStamp::Of(file)) << "run " << run << ": the rewrite went unseen";
  }
}

INSTANTIATE_TEST_SUITE_P(Rewrites, SaveStamp, testing::ValuesIn(kRewrites),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- where rename cannot

// A single file mounted over the name, as containers do: replacing it is
// refused (EBUSY), so the bytes go in place, into the mounted file.
TEST(SaveOverAMountedFile, IsWrittenInPlace) {
  if (::geteuid() != 0) GTEST_SKIP() << "bind mounts need root";
  // In the first round the mount is there when Open looks at the file; in the second, Open has
  // seen the plain file and the name leads elsewhere by the time of Commit.
  for (const bool mountedAfterOpen : {false, true}) {
    SCOPED_TRACE(mountedAfterOpen ? "mounted between Open and Commit" : "mounted before Open");
    TempDir dir;
    const std::string file = dir.Prefix() + "page.html", outer = dir.Prefix() + "outer.html";
    Overwrite(file, kOld);
    Overwrite(outer, kOld);
    FileSaver saver;
    if (!mountedAfterOpen && ::mount(outer.c_str(), file.c_str(), nullptr, MS_BIND, nullptr) != 0)
      GTEST_SKIP() << "no bind mount here: " << std::strerror(errno);
    ASSERT_TRUE(saver.Open(file, dir.Prefix() + "copies"));
    if (mountedAfterOpen && ::mount(outer.c_str(), file.c_str(), nullptr, MS_BIND, nullptr) != 0)
      GTEST_SKIP() << "no bind mount here: " << std::strerror(errno);
    ASSERT_TRUE(saver.Write(kNew));
    const bool ok = saver.Commit();
    // Read while the mount is still there: once it is detached, the name shows the covered file
    // again, not the one that was written.
    const std::string seen = Read(file);
    ::umount2(file.c_str(), MNT_DETACH);
    ASSERT_TRUE(ok) << std::strerror(saver.Error());
    EXPECT_EQ(saver.GetMethod(), FileSaver::Method::InPlace);
    EXPECT_EQ(seen, kNew);
    EXPECT_EQ(Read(outer), kNew) << "the mounted file got the bytes";
    // The folder for safe copies was made, as a save in place needs it, and no temporary is left
    // from a try at renaming.
    EXPECT_EQ(Entries(dir.Path().string()), (std::set<std::string>{"copies", "outer.html", "page.html"}));
    EXPECT_TRUE(Entries(dir.Prefix() + "copies").empty());
  }
}

}  // namespace
}  // namespace lumbrel::test
