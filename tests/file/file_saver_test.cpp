// SPDX-License-Identifier: GPL-3.0-or-later
// Saving over real files: the file stays what it was (links, owner, group,
// mode, attributes, a symlink), failures leave the old bytes, and SIGKILL at
// any moment of an in-place save leaves the old file, the new one, or the
// old bytes in the safe copy.
#include "file/file_saver.h"
#include "file/left_copies.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

#include "support/temp_dir.h"
#include "support/write_faults.h"

namespace lumbrel::test {
namespace {

namespace fs = std::filesystem;
using Method = FileSaver::Method;

std::string Read(const std::string& path) { return ReadFileBytes(path); }

void Overwrite(const std::string& path, const std::string& bytes) { OverwriteFile(path, bytes); }

struct stat Stat(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st;
}

std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<std::string> Attribute(const std::string& path, const char* name) {
  char value[256];
  const ssize_t n = ::getxattr(path.c_str(), name, value, sizeof value);
  if (n < 0) return std::nullopt;
  return std::string(value, static_cast<std::size_t>(n));
}

struct Outcome {
  bool ok = false;
  int error = 0;
  Method method = Method::None;
  std::string keptCopy;
};

Outcome Save(const std::string& path, const std::string& copies, const std::string& bytes) {
  FileSaver saver;
  Outcome o;
  if (saver.Open(path, copies)) {
    // In pieces, as the lines of a text arrive.
    for (std::size_t i = 0; i < bytes.size(); i += 4096) saver.Write(std::string_view(bytes).substr(i, 4096));
    o.ok = saver.Commit();
  }
  o.error = saver.Error();
  o.method = saver.GetMethod();
  o.keptCopy = saver.KeptCopy();
  return o;
}

// The save run by another process with the given ids, as that user would.
Outcome SaveAs(uid_t uid, gid_t gid, const std::vector<gid_t>& groups, const std::string& path,
               const std::string& copies, const std::string& bytes) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    Outcome o;
    if (::setgroups(groups.size(), groups.data()) == 0 && ::setgid(gid) == 0 && ::setuid(uid) == 0)
      o = Save(path, copies, bytes);
    else
      o.error = errno;
    const int report[3] = {o.ok, o.error, static_cast<int>(o.method)};
    (void)!::write(fds[1], report, sizeof report);
    ::_exit(0);
  }
  ::close(fds[1]);
  int report[3] = {0, 0, 0};
  const bool got = ::read(fds[0], report, sizeof report) == static_cast<ssize_t>(sizeof report);
  ::close(fds[0]);
  ::waitpid(child, nullptr, 0);
  if (!got) return {};
  return {report[0] != 0, report[1], static_cast<Method>(report[2]), {}};
}

// A folder "site" holding page.html, and a folder for safe copies.
struct Site {
  TempDir dir;
  std::string folder = dir.Prefix() + "site";
  std::string file = folder + "/page.html";
  std::string copies = dir.Prefix() + "copies";
  std::string saveThrough = file;  // the path handed to the save
  // Undone before the folders go.
  std::unique_ptr<WriteProtected> protect;
  std::unique_ptr<SmallFileSystem> disk;
  Site() { fs::create_directory(folder); }
};

const std::string kOld = "<P>old</P>\r\n";
const std::string kNew = "<P>the new text, longer than the old</P>\r\n";

// ---- the file stays what it was

struct KeepCase {
  const char* name;
  Method method;
  // Readies the site beyond page.html holding kOld; a reason to skip, or "".
  std::function<std::string(Site&)> prepare;
  // Checks beyond the common ones.
  std::function<void(Site&)> check = [](Site&) {};
  bool asGroupMember = false;  // saved by another user who shares the file's group
};

void PrintTo(const KeepCase& c, std::ostream* os) { *os << c.name; }

// Made on first use, removed when the test process ends.
TestUser& Owner() {
  static TestUser user("lbto");
  return user;
}
TestUser& Editor() {
  static TestUser user("lbte");
  return user;
}

class SaveKeepsTheFile : public testing::TestWithParam<KeepCase> {};

TEST_P(SaveKeepsTheFile, WhatItWas) {
  const KeepCase& c = GetParam();
  Site site;
  Overwrite(site.file, kOld);
  const std::string skip = c.prepare(site);
  if (!skip.empty()) GTEST_SKIP() << skip;
  const struct stat before = Stat(site.file);
  const auto note = Attribute(site.file, "user.note");
  const std::vector<std::string> names = Entries(site.folder);

  const Outcome o = c.asGroupMember
                        ? SaveAs(Editor().Uid(), Editor().Gid(), {Owner().Gid()}, site.saveThrough,
                                 site.copies + "-editor", kNew)
                        : Save(site.saveThrough, site.copies, kNew);
  ASSERT_TRUE(o.ok) << std::strerror(o.error);
  EXPECT_EQ(o.method, c.method);
  EXPECT_EQ(Read(site.file), kNew);
  const struct stat after = Stat(site.file);
  EXPECT_EQ(after.st_mode, before.st_mode);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
  EXPECT_EQ(after.st_nlink, before.st_nlink);
  EXPECT_EQ(Attribute(site.file, "user.note"), note);
  if (c.method == Method::InPlace) {
    EXPECT_EQ(after.st_ino, before.st_ino);
  }
  EXPECT_EQ(Entries(site.folder), names) << "nothing left beside the file";
  EXPECT_TRUE(Entries(site.copies).empty()) << "the safe copy is dropped";
  c.check(site);
}

std::string GiveAttribute(const Site& site) {
  // Not every file system keeps user attributes; the rest still runs.
  ::setxattr(site.file.c_str(), "user.note", "kept", 4, 0);
  return "";
}

// A second name for the file, in its folder.
std::string Link(Site& s) {
  fs::create_hard_link(s.file, s.folder + "/other-name.html");
  return "";
}

const KeepCase kKeepCases[] = {
    {"PlainFileIsReplacedWithItsModeAndAttributes", Method::Rename,
     [](Site& s) {
       ::chmod(s.file.c_str(), 0640);
       return GiveAttribute(s);
     }},
    {"SecondHardLinkSeesTheNewText", Method::InPlace,
     [](Site& s) {
       fs::create_hard_link(s.file, s.dir.Prefix() + "other-name.html");
       return GiveAttribute(s);
     },
     [](Site& s) { EXPECT_EQ(Read(s.dir.Prefix() + "other-name.html"), kNew); }},
    {"SymlinkStaysALinkToTheSameFile", Method::Rename,
     [](Site& s) {
       fs::create_directory(s.dir.Prefix() + "links");
       s.saveThrough = s.dir.Prefix() + "links/page.html";
       fs::create_symlink("../site/page.html", s.saveThrough);
       return std::string();
     },
     [](Site& s) {
       EXPECT_TRUE(fs::is_symlink(s.saveThrough));
       EXPECT_EQ(fs::read_symlink(s.saveThrough), "../site/page.html");
       EXPECT_EQ(Entries(s.dir.Prefix() + "links"), std::vector<std::string>{"page.html"});
     }},
    {"WritableFileInAFolderThatIsNot", Method::InPlace,
     [](Site& s) {
       s.protect = std::make_unique<WriteProtected>(s.folder);
       return s.protect->Ready() ? std::string() : s.protect->Why();
     }},
    {"AnotherUsersFileSavedByRoot", Method::Rename,
     [](Site& s) {
       if (!Owner().Ready()) return Owner().Why();
       EXPECT_EQ(::chown(s.file.c_str(), Owner().Uid(), Owner().Gid()), 0) << std::strerror(errno);
       ::chmod(s.file.c_str(), 0664);
       return GiveAttribute(s);
     }},
    {"AnotherUsersFileSavedByAGroupMember", Method::InPlace,
     [](Site& s) {
       if (!Owner().Ready()) return Owner().Why();
       if (!Editor().Ready()) return Editor().Why();
       // A shared folder: the group may write it and the file.
       ::chmod(s.dir.Path().c_str(), 0755);
       EXPECT_EQ(::chown(s.folder.c_str(), Owner().Uid(), Owner().Gid()), 0) << std::strerror(errno);
       ::chmod(s.folder.c_str(), 0775);
       EXPECT_EQ(::chown(s.file.c_str(), Owner().Uid(), Owner().Gid()), 0) << std::strerror(errno);
       ::chmod(s.file.c_str(), 0664);
       fs::create_directory(s.copies + "-editor");
       EXPECT_EQ(::chown((s.copies + "-editor").c_str(), Editor().Uid(), Editor().Gid()), 0) << std::strerror(errno);
       return std::string();
     },
     [](Site& s) { EXPECT_TRUE(Entries(s.copies + "-editor").empty()); },
     true},
};

INSTANTIATE_TEST_SUITE_P(Cases, SaveKeepsTheFile, testing::ValuesIn(kKeepCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- saves that fail leave the old bytes

struct FailCase {
  const char* name;
  int error;  // the errno reported
  // Readies the site beyond page.html holding kOld; a reason to skip, or "".
  std::function<std::string(Site&)> prepare;
  std::string bytes = kNew;
  bool capFileSize = false;  // files this process writes are capped at 4096 bytes
};

void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }

// A small disk of its own for the site; the safe copies stay off it.
std::string SmallDisk(Site& s) {
  fs::remove_all(s.folder);
  s.disk = std::make_unique<SmallFileSystem>(s.folder, 64 * 1024);
  if (!s.disk->Ready()) return s.disk->Why();
  Overwrite(s.file, kOld);
  return "";
}

const std::string kMegabyte(1 << 20, 'x');

const FailCase kFailCases[] = {
    {"TargetIsAFolder", EISDIR, [](Site& s) {
       fs::remove(s.file);
       fs::create_directory(s.file);
       return std::string();
     }},
    {"FifoWithoutAReaderIsNotWaitedOn", ENXIO, [](Site& s) {
       fs::remove(s.file);
       ::mkfifo(s.file.c_str(), 0600);
       return std::string();
     }},
    {"DeviceThatIsFull", ENOSPC, [](Site& s) {
       s.saveThrough = "/dev/full";
       return std::string();
     }},
    {"ReadOnlyFile", 0, [](Site& s) {
       s.protect = std::make_unique<WriteProtected>(s.file);
       return s.protect->Ready() ? std::string() : s.protect->Why();
     }},
    {"PastTheFileSizeLimit", EFBIG, [](Site&) { return std::string(); }, kMegabyte, true},
    {"PastTheFileSizeLimitInPlace", EFBIG, Link, kMegabyte, true},
    {"DiskFull", ENOSPC, SmallDisk, kMegabyte},
    {"NoFolderOfTheUsersOwnForTheSafeCopy", ENOTDIR, [](Site& s) {
       Overwrite(s.dir.Prefix() + "not-a-folder", "");
       s.copies = s.dir.Prefix() + "not-a-folder/copies";
       return Link(s);
     }},
    {"DiskFullInPlace", ENOSPC, [](Site& s) {
       const std::string skip = SmallDisk(s);
       return skip.empty() ? Link(s) : skip;
     },
     kMegabyte},
};

class FailedFileSave : public testing::TestWithParam<FailCase> {};

TEST_P(FailedFileSave, LeavesTheOldBytes) {
  const FailCase& c = GetParam();
  Site site;
  Overwrite(site.file, kOld);
  const std::string skip = c.prepare(site);
  if (!skip.empty()) GTEST_SKIP() << skip;
  const bool regular = fs::is_regular_file(site.file);
  const std::vector<std::string> names = Entries(site.folder);

  Outcome o;
  {
    std::unique_ptr<FileSizeCap> cap;
    if (c.capFileSize) cap = std::make_unique<FileSizeCap>(4096);
    o = Save(site.saveThrough, site.copies, c.bytes);
  }
  EXPECT_FALSE(o.ok);
  if (c.error) {
    EXPECT_EQ(o.error, c.error) << std::strerror(o.error);
  } else {
    EXPECT_NE(o.error, 0);
  }
  if (regular) {
    EXPECT_EQ(Read(site.file), kOld);
  }
  if (fs::exists(site.folder + "/other-name.html")) {
    EXPECT_EQ(Read(site.folder + "/other-name.html"), kOld);
    EXPECT_EQ(Stat(site.file).st_nlink, 2u);
  }
  EXPECT_EQ(Entries(site.folder), names) << "nothing left beside the file";
  EXPECT_TRUE(Entries(site.copies).empty()) << "the old bytes were put back, the copy dropped";
  EXPECT_TRUE(o.keptCopy.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, FailedFileSave, testing::ValuesIn(kFailCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- SIGKILL at random moments of a save, then what the next start finds

struct KillCase {
  const char* name;
  Method method;
  bool link;  // a second name, so the save goes in place
};

void PrintTo(const KillCase& c, std::ostream* os) { *os << c.name; }

const KillCase kKillCases[] = {
    {"InPlace", Method::InPlace, true},
    {"Rename", Method::Rename, false},
};

// How many kills per save path: LUMBREL_SAVE_KILLS, else a short run.
int KillCount() {
  const char* n = std::getenv("LUMBREL_SAVE_KILLS");
  return n && std::atoi(n) > 0 ? std::atoi(n) : 30;
}

class SaveKilled : public testing::TestWithParam<KillCase> {};

TEST_P(SaveKilled, AnywhereLeavesOldNewOrACopyThatPutsTheOldBytesBack) {
  const KillCase& c = GetParam();
  Site site;
  const std::string other = site.dir.Prefix() + "other-name.html";
  std::string oldBytes, newBytes;
  for (int i = 0; i < 200000; ++i) oldBytes += "<P CLASS=\"x\">old line " + std::to_string(i) + "</P>\r\n";
  newBytes = "Z" + oldBytes;
  Overwrite(site.file, oldBytes);
  if (c.link) fs::create_hard_link(site.file, other);

  // The save in a process of its own, killed after `delay` unless it ends.
  auto run = [&](std::chrono::microseconds delay) {
    const pid_t child = ::fork();
    if (child == 0) {
      const Outcome o = Save(site.file, site.copies, newBytes);
      ::_exit(o.ok && o.method == c.method ? 0 : 1);
    }
    int status = 0;
    const auto until = std::chrono::steady_clock::now() + delay;
    while (::waitpid(child, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() >= until) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return status;
  };

  const auto t0 = std::chrono::steady_clock::now();
  const int status = run(std::chrono::seconds(60));
  const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "an undisturbed save, by the expected way";
  ASSERT_EQ(Read(site.file), newBytes);
  ASSERT_TRUE(FindLeftCopies(site.copies).empty());

  std::mt19937 rng(4242);
  int seen[3] = {0, 0, 0};  // old, new, torn and put back from the copy
  const int kills = KillCount();
  for (int kill = 0; kill < kills; ++kill) {
    Overwrite(site.file, oldBytes);
    fs::remove_all(site.copies);
    const auto delay = std::chrono::microseconds(rng() % (took.count() * 3 / 2 + 1));
    run(delay);
    SCOPED_TRACE("killed after " + std::to_string(delay.count()) + " us");
    if (c.link) {
      ASSERT_EQ(Stat(site.file).st_ino, Stat(other).st_ino) << "still one file under both names";
    }
    const std::string now = Read(site.file);
    const std::vector<LeftCopy> left = FindLeftCopies(site.copies);
    // A kill between naming the new file and renaming it leaves that name
    // until the next save of the file.
    if (c.method == Method::Rename) {
      ASSERT_TRUE(Save(site.file, site.copies, now).ok);
    }
    EXPECT_EQ(Entries(site.folder), std::vector<std::string>{"page.html"}) << "nothing left beside the file";
    if (now == oldBytes) {
      ++seen[0];
      EXPECT_TRUE(left.empty()) << "a copy of the same bytes is not offered";
    } else if (now == newBytes) {
      ++seen[1];
    } else {
      ASSERT_EQ(left.size(), 1u) << "a torn file (" << now.size() << " bytes) has its copy offered";
      EXPECT_EQ(left[0].target, site.file);
      ASSERT_TRUE(RestoreLeftCopy(left[0], site.copies)) << std::strerror(errno);
      EXPECT_EQ(Read(site.file), oldBytes) << "the old bytes back exactly";
      ++seen[2];
    }
    for (const LeftCopy& l : FindLeftCopies(site.copies)) DiscardLeftCopy(l);
    EXPECT_TRUE(Entries(site.copies).empty()) << "no half-made copy left";
  }
  std::printf("%s save %lld us; after %d kills: old %d, new %d, torn and put back %d\n", c.name,
              static_cast<long long>(took.count()), kills, seen[0], seen[1], seen[2]);
}

// What a killed save's temporary looks like beside the file: the next save
// of the file removes it, but not one a running save holds, nor anything
// else.
TEST(FileSaverTemporaries, ALeftOneGoesWithTheNextSaveAndNothingElse) {
  Site site;
  Overwrite(site.file, kOld);
  const std::string left = site.folder + "/.page.html.lumbrel-0badf00d";
  const std::string held = site.folder + "/.page.html.lumbrel-00c0ffee";
  const std::string mine = site.folder + "/.page.html.lumbrel-notes";
  for (const std::string& p : {left, held, mine}) Overwrite(p, "x");
  const int lock = ::open(held.c_str(), O_RDONLY);
  ASSERT_EQ(::flock(lock, LOCK_EX), 0);
  ASSERT_TRUE(Save(site.file, site.copies, kNew).ok);
  ::close(lock);
  EXPECT_EQ(Entries(site.folder), (std::vector<std::string>{".page.html.lumbrel-00c0ffee", ".page.html.lumbrel-notes",
                                                            "page.html"}));
}

INSTANTIATE_TEST_SUITE_P(Paths, SaveKilled, testing::ValuesIn(kKillCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lumbrel::test
