// SPDX-License-Identifier: GPL-3.0-or-later
// The running copy's socket: who may reach it, what it makes of bad bytes,
// and whether awkward file names come through whole.
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/single_instance.h"
#include "editor/ui/html_edit.h"
#include "editor/ui/lumbrel_doc.h"
#include "app_fixture.h"
#include "hand_over_support.h"

namespace lumbrel::test {
namespace {

// Used as both user and group id of the child processes below.
constexpr uid_t kNobody = 65534;

// File names a shell or a careless protocol would mangle.
const QString kAwkwardNames[] = {
    "a b  c.html",   "line\nbreak.html", "two\n\nlines\n.html", "\"quoted\" 'too'.html",
    "文書 ﾌｧｲﾙ.html", "tab\there.html",   "back\\slash $HOME `id`.html", "OPEN\n.html",
    " lead.html",    "trail .html",      "cr\r.html",
};

// Adds the end mark. The text is read only up to its first NUL, so cases with a NUL inside give
// their length explicitly instead.
QByteArray Nul(const char* text) { return QByteArray(text) + '\0'; }

// A message is "OPEN", a newline, an absolute path in UTF-8 and one NUL at the very end. Anything
// else must read as no path at all, never as a shortened or repaired one.
TEST(RunningCopyMessage, ReadsWholePathsAndDropsEverythingElse) {
  struct Case {
    const char* name;
    QByteArray message;
    std::optional<QString> path;
  };
  // The cuts below count bytes from the end: 1 takes the NUL, 6 take ".html" with it, and 7 also
  // take the last byte of a three-byte character.
  const QByteArray whole = CSingleInstance::OpenMessage("/home/u/文書.html");
  const Case cases[] = {
      {"a path", CSingleInstance::OpenMessage("/home/u/a.html"), QString("/home/u/a.html")},
      {"Japanese path", whole, QString("/home/u/文書.html")},
      {"newlines in the name", CSingleInstance::OpenMessage("/a\nb\n"), QString("/a\nb\n")},
      {"no prefix", Nul("/home/u/a.html"), std::nullopt},
      {"lower-case prefix", Nul("open\n/a"), std::nullopt},
      {"empty path", Nul("OPEN\n"), std::nullopt},
      {"empty message", "", std::nullopt},
      {"relative path", Nul("OPEN\na.html"), std::nullopt},
      {"NUL inside", QByteArray("OPEN\n/a\0b\0", 10), std::nullopt},
      {"bytes after the end mark", QByteArray("OPEN\n/a\0/b", 10), std::nullopt},
      {"invalid UTF-8", Nul("OPEN\n/a\xff.html"), std::nullopt},
      {"oversized", "OPEN\n/" + QByteArray(CSingleInstance::kMaxMessage, 'a') + '\0', std::nullopt},
      // Cut short: without the end mark, or inside a character.
      {"no end mark", whole.chopped(1), std::nullopt},
      {"cut before the extension", whole.chopped(6), std::nullopt},
      {"cut inside a character", whole.chopped(7), std::nullopt},
      {"only the prefix", "OPEN\n", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(CSingleInstance::ParseOpenMessage(c.message), c.path) << c.name;
  for (const QString& name : kAwkwardNames) {
    const QString path = "/tmp/" + name;
    EXPECT_EQ(CSingleInstance::ParseOpenMessage(CSingleInstance::OpenMessage(path)), path) << path.toStdString();
  }
}

// A server on a name of its own in a temporary folder.
class RunningCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    m_name = m_dir.filePath("sock");
    ASSERT_EQ(m_running.Claim(m_name), CSingleInstance::Start::Owner);
    ASSERT_TRUE(m_running.Listen());
    // What the program's queue does once a file is open.
    QObject::connect(&m_running, &CSingleInstance::openRequested, &m_running,
                     [this](const QString&, quint64 id) { m_running.Acknowledge(id); });
  }
  // Sends the bytes, then closes (or aborts) the connection.
  void SendRaw(const QByteArray& bytes, bool abort = false) {
    QLocalSocket s;
    s.connectToServer(m_name);
    ASSERT_TRUE(s.waitForConnected(1000));
    for (qsizetype at = 0; at < bytes.size(); at += 4096) {
      s.write(bytes.mid(at, 4096));
      // The server reads only while the loop runs.
      while (s.bytesToWrite() > 0 && s.state() == QLocalSocket::ConnectedState) {
        s.waitForBytesWritten(10);
        QCoreApplication::processEvents();
      }
    }
    if (abort)
      s.abort();
    else
      s.disconnectFromServer();
  }
  // The copy still answers: a good hand-over after all the bad ones.
  void ExpectStillListening(QSignalSpy& opened) {
    const qsizetype before = opened.size();
    EXPECT_EQ(HandOverFromAnotherThread("/tmp/after.html", m_name), CSingleInstance::Start::HandedOver);
    EXPECT_TRUE(opened.size() > before || opened.wait(2000));
    ASSERT_EQ(opened.size(), before + 1);
    EXPECT_EQ(opened.last()[0].toString(), "/tmp/after.html");
  }

  // Members are destroyed in reverse order, so the server goes before the folder that holds its
  // socket.
  QTemporaryDir m_dir;
  QString m_name;
  CSingleInstance m_running;
};

TEST_F(RunningCopyTest, BadBytesOnTheSocketAreIgnored) {
  QSignalSpy opened(&m_running, &CSingleInstance::openRequested);
  struct Case {
    const char* name;
    QByteArray bytes;
    bool abort;
  };
  const QByteArray good = CSingleInstance::OpenMessage("/tmp/文書 a.html");
  const Case cases[] = {
      {"nothing at all", "", false},
      {"not a message", "GET / HTTP/1.0\r\n\r\n", false},
      {"relative path", Nul("OPEN\nx.html"), false},
      {"truncated, then closed", good.chopped(3), false},
      {"truncated, then aborted", good.chopped(3), true},
      {"two messages in one", good + good, false},
      {"oversized", "OPEN\n/" + QByteArray(1 << 20, 'a') + '\0', false},
      {"oversized, all NUL", QByteArray(CSingleInstance::kMaxMessage + 1, '\0'), false},
  };
  for (const Case& c : cases) SendRaw(c.bytes, c.abort);
  // Gives the server time to handle whatever is still queued; without it a zero count would prove
  // little.
  QTest::qWait(200);
  EXPECT_EQ(opened.size(), 0);
  ExpectStillListening(opened);

  // Random damage to a good message: the server opens exactly what the
  // message's reading gives, nothing else.
  std::mt19937 rng(20240505);
  // Some damage leaves a valid message, such as another letter in the path, so the expected count
  // comes from ParseOpenMessage itself. This holds the socket to the parser's verdict, whose own
  // rules are tested above. The fixed seed repeats the same damage on every run.
  int expected = 0;
  for (int i = 0; i < 300; ++i) {
    QByteArray bytes = good;
    const int edits = 1 + static_cast<int>(rng() % 4);
    for (int e = 0; e < edits; ++e) {
      const auto at = static_cast<qsizetype>(rng() % static_cast<unsigned>(bytes.size()));
      // One byte is overwritten, one is removed, or the rest is cut off from there.
      switch (rng() % 3) {
        case 0: bytes[at] = static_cast<char>(rng()); break;
        case 1: bytes.remove(at, 1); break;
        default: bytes.truncate(at);
      }
      // Cutting at 0 empties the message, and the next edit would then take a remainder by a size
      // of zero.
      if (bytes.isEmpty()) break;
    }
    if (CSingleInstance::ParseOpenMessage(bytes)) ++expected;
    SendRaw(bytes);
  }
  QTest::qWait(300);
  // The 1 is the good hand-over made before the random ones.
  EXPECT_EQ(opened.size(), 1 + expected);
  ExpectStillListening(opened);
}

// The client sends half a message without the end mark and keeps the connection open. Others must
// be served meanwhile, and the half path must not be opened, not even when the server gives up
// waiting.
TEST_F(RunningCopyTest, ASilentClientIsDroppedAndBlocksNobody) {
  QSignalSpy opened(&m_running, &CSingleInstance::openRequested);
  QLocalSocket silent;
  silent.connectToServer(m_name);
  ASSERT_TRUE(silent.waitForConnected(1000));
  silent.write("OPEN\n/tmp/half");
  silent.waitForBytesWritten(1000);
  ExpectStillListening(opened);
  // The server gives up on it after a few seconds.
  EXPECT_TRUE(QTest::qWaitFor([&] { return silent.state() == QLocalSocket::UnconnectedState; }, 5000));
  EXPECT_EQ(opened.size(), 1);
}

TEST_F(RunningCopyTest, AwkwardFileNamesArriveWhole) {
  QSignalSpy opened(&m_running, &CSingleInstance::openRequested);
  for (const QString& name : kAwkwardNames) {
    const QString path = m_dir.filePath(name);
    ASSERT_EQ(HandOverFromAnotherThread(path, m_name), CSingleInstance::Start::HandedOver) << name.toStdString();
    EXPECT_EQ(opened.last()[0].toString(), path);
  }
  EXPECT_EQ(opened.size(), std::size(kAwkwardNames));
}

TEST_F(RunningCopyTest, OnlyItsUserMayUseTheSocket) {
  struct stat st{};
  ASSERT_EQ(stat(QFile::encodeName(m_name).constData(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  // Linux asks for write permission on the socket file to connect, so clear group and other bits
  // keep other users out.
  EXPECT_EQ(st.st_mode & 077, 0u) << std::oct << st.st_mode;
  EXPECT_EQ(st.st_uid, getuid());
}

TEST_F(RunningCopyTest, ASecondCopyLeavesTheRunningOneInPlace) {
  // A start without a file runs beside the running copy; it must not take
  // its name.
  CSingleInstance second;
  EXPECT_EQ(second.Claim(m_name), CSingleInstance::Start::Another);
  EXPECT_FALSE(second.Listen());
  QSignalSpy opened(&m_running, &CSingleInstance::openRequested);
  ExpectStillListening(opened);
}

TEST(RunningCopy, AStaleSocketIsTakenOver) {
  QTemporaryDir dir;
  const QString name = dir.filePath("stale");
  // A socket file left behind by a copy that died.
  {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    qstrncpy(addr.sun_path, QFile::encodeName(name).constData(), sizeof addr.sun_path);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::close(fd);
  }
  ASSERT_TRUE(QFileInfo::exists(name));
  CSingleInstance running;
  ASSERT_EQ(running.Claim(name), CSingleInstance::Start::Owner);
  ASSERT_TRUE(running.Listen());
  QSignalSpy opened(&running, &CSingleInstance::openRequested);
  QObject::connect(&running, &CSingleInstance::openRequested, &running,
                   [&](const QString&, quint64 id) { running.Acknowledge(id); });
  EXPECT_EQ(HandOverFromAnotherThread("/tmp/x y.html", name), CSingleInstance::Start::HandedOver);
  EXPECT_EQ(opened.size(), 1);
}

TEST(RunningCopy, NoRunningCopyMakesTheStartTheOwner) {
  QTemporaryDir dir;
  CSingleInstance start;
  EXPECT_EQ(start.HandOver("/tmp/a.html", dir.filePath("nobody")), CSingleInstance::Start::Owner);
  EXPECT_TRUE(start.Listen());
}

// A running copy that holds the name but takes nothing: one still
// starting, one whose loop does not run (stopped, busy), one that lets
// every file go while it ends. The start waits within its bounds and never
// counts the file taken without the owner's word.
TEST(RunningCopy, AStartNeverCountsAFileTakenWithoutTheOwnersWord) {
  using Clock = std::chrono::steady_clock;
  const HandOverPatience quick{1500, 1000};
  QTemporaryDir dir;
  const QString name = dir.filePath("sock");
  auto owner = std::make_unique<CSingleInstance>();
  ASSERT_EQ(owner->Claim(name), CSingleInstance::Start::Owner);
  const auto t0 = Clock::now();
  EXPECT_EQ(HandOverFromAnotherThread("/tmp/a.html", name, quick), CSingleInstance::Start::NoAnswer);
  EXPECT_GE(Clock::now() - t0, std::chrono::milliseconds(1400));

  ASSERT_TRUE(owner->Listen());
  QList<quint64> ids;
  QObject::connect(owner.get(), &CSingleInstance::openRequested, owner.get(),
                   [&](const QString&, quint64 id) { ids.append(id); });
  {
    // This thread runs no events meanwhile, as if the owner were stopped.
    auto start = std::async(std::launch::async, [&] { return CSingleInstance().HandOver("/tmp/b.html", name, quick); });
    EXPECT_EQ(start.get(), CSingleInstance::Start::NoAnswer);
  }
  // The owner comes back and finds the message, from a start that told its
  // user the file did not open: it is not to be opened.
  QTest::qWait(300);
  ASSERT_EQ(ids.size(), 1);
  EXPECT_FALSE(owner->IsWaiting(ids.front()));

  // An owner that ends with the file in its queue: the start takes the name
  // and opens the file itself.
  QObject::connect(owner.get(), &CSingleInstance::openRequested, owner.get(),
                   [&](const QString&, quint64) { QTimer::singleShot(0, [&] { owner.reset(); }); });
  EXPECT_EQ(HandOverFromAnotherThread("/tmp/c.html", name, quick), CSingleInstance::Start::Owner);
  EXPECT_EQ(owner, nullptr);
}

// What another user gets. A child process becomes "nobody"; only the
// system calls that are safe after fork run in it.
class OtherUserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp also skips the test body, so without root none of these tests runs.
    if (geteuid() != 0) GTEST_SKIP() << "another user's side needs root to change user";
    ASSERT_TRUE(m_dir.isValid());
    // A folder anyone may enter, so that only the socket's own mode is tested.
    ASSERT_EQ(chmod(QFile::encodeName(m_dir.path()).constData(), 0755), 0);
  }
  static sockaddr_un Address(const QString& path) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    qstrncpy(addr.sun_path, QFile::encodeName(path).constData(), sizeof addr.sun_path);
    return addr;
  }
  // The group must change first: once the user id is given up, the process may no longer change
  // its group.
  static bool BecomeNobody() { return setgid(kNobody) == 0 && setuid(kNobody) == 0; }
  // Exit code of a child that, as nobody, connects to path and sends bytes:
  // 0 connected and sent, 1 refused, 2 could not change user.
  static int ConnectAsNobody(const QString& path, const QByteArray& bytes = {}) {
    // Built before the fork, because encoding the path allocates memory, which the child must not
    // do.
    const sockaddr_un addr = Address(path);
    const pid_t pid = fork();
    if (pid == 0) {
      // The child leaves through _exit, which runs no destructors or exit handlers. A normal
      // return would carry on with the test in a second process and remove the parent's temporary
      // folder.
      if (!BecomeNobody()) _exit(2);
      const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
      if (connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) _exit(1);
      if (!bytes.isEmpty() && write(fd, bytes.constData(), static_cast<size_t>(bytes.size())) < 0) _exit(3);
      ::close(fd);
      _exit(0);
    }
    int status = 0;
    // The parent blocks here without running its event loop. That is no deadlock: the kernel
    // completes a connection to a listening socket and buffers a short message before the server
    // accepts it.
    waitpid(pid, &status, 0);
    // Besides the codes above, 3 means that the write failed, and -1 that the child did not exit
    // normally.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  QTemporaryDir m_dir;
};

TEST_F(OtherUserTest, CannotReachTheSocket) {
  const QString name = m_dir.filePath("sock");
  CSingleInstance running;
  ASSERT_EQ(running.Claim(name), CSingleInstance::Start::Owner);
  ASSERT_TRUE(running.Listen());
  // Only the socket's own mode keeps them out here.
  ASSERT_EQ(chmod(QFile::encodeName(m_dir.path()).constData(), 0755), 0);
  EXPECT_EQ(ConnectAsNobody(name), 1);
}

TEST_F(OtherUserTest, TheUsualSocketSitsInAFolderOfTheUsersOwn) {
  const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
  QDir(m_dir.path()).mkdir("run");
  const QString runtime = m_dir.filePath("run");
  chmod(QFile::encodeName(runtime).constData(), 0700);
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
  const QString name = CSingleInstance::ServerName();
  {
    CSingleInstance running;
    ASSERT_EQ(running.Claim(), CSingleInstance::Start::Owner);
    ASSERT_TRUE(running.Listen());
    struct stat dir{};
    ASSERT_EQ(stat(QFile::encodeName(QFileInfo(name).absolutePath()).constData(), &dir), 0);
    EXPECT_EQ(dir.st_uid, getuid());
    EXPECT_EQ(dir.st_mode & 077, 0u) << std::oct << dir.st_mode;
    EXPECT_EQ(ConnectAsNobody(name), 1);
  }
  qputenv("XDG_RUNTIME_DIR", oldRuntime);
}

TEST_F(OtherUserTest, AStrangerThatGetsThroughIsNotHeard) {
  // As if the socket's mode had not kept them out: a good message from
  // another user still opens nothing.
  const QString name = m_dir.filePath("sock");
  CSingleInstance running;
  ASSERT_EQ(running.Claim(name), CSingleInstance::Start::Owner);
  ASSERT_TRUE(running.Listen());
  ASSERT_EQ(chmod(QFile::encodeName(m_dir.path()).constData(), 0755), 0);
  ASSERT_EQ(chmod(QFile::encodeName(name).constData(), 0777), 0);
  QSignalSpy opened(&running, &CSingleInstance::openRequested);
  QObject::connect(&running, &CSingleInstance::openRequested, &running,
                   [&](const QString&, quint64 id) { running.Acknowledge(id); });
  ASSERT_EQ(ConnectAsNobody(name, CSingleInstance::OpenMessage("/tmp/from-nobody.html")), 0);
  QTest::qWait(300);
  EXPECT_EQ(opened.size(), 0);
  EXPECT_EQ(HandOverFromAnotherThread("/tmp/mine.html", name), CSingleInstance::Start::HandedOver);
  EXPECT_EQ(opened.size(), 1);
}

TEST_F(OtherUserTest, AStrangersSocketIsNotGivenTheFile) {
  // Another user who took the name's lock and listens on it, in a shared
  // folder, hears nothing: the start runs on its own.
  const QString name = m_dir.filePath("squat");
  const QByteArray lockPath = QFile::encodeName(name + ".lock");
  ASSERT_EQ(chmod(QFile::encodeName(m_dir.path()).constData(), 01777), 0);
  const sockaddr_un addr = Address(name);
  int ready[2], heard[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(heard), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    char n = 0;
    if (!BecomeNobody()) _exit(2);
    RunningCopyLock theirs;
    if (theirs.Take(lockPath.toStdString()) != RunningCopyLock::Result::Taken) _exit(4);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 4) != 0) _exit(3);
    chmod(addr.sun_path, 0777);
    (void)!write(ready[1], &n, 1);
    const int c = accept(fd, nullptr, nullptr);
    char buf[256];
    ssize_t total = 0, got = 0;
    while (c >= 0 && (got = read(c, buf, sizeof buf)) > 0) total += got;
    n = static_cast<char>(total > 0 ? 1 : 0);
    (void)!write(heard[1], &n, 1);
    _exit(0);
  }
  char n = 0;
  ASSERT_EQ(read(ready[0], &n, 1), 1);
  CSingleInstance start;
  EXPECT_EQ(start.HandOver("/tmp/secret name.html", name, {1000, 1000}), CSingleInstance::Start::Alone);
  ::close(heard[1]);
  heard[1] = -1;
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_NE(read(heard[0], &n, 1), 1) << "the stranger was sent the file's name";
  for (int fd : {ready[0], ready[1], heard[0]}) ::close(fd);
}

// The whole program: a second start hands its file to the first, which
// opens exactly that file.
class SecondStartTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    m_oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    QDir(m_dir.path()).mkdir("run");
    QFile::setPermissions(m_dir.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_dir.filePath("run")));
  }
  void TearDown() override {
    AppTest::TearDown();
    qputenv("XDG_RUNTIME_DIR", m_oldRuntime);
  }
  static AppOptions Options(const QString& settings) {
    AppOptions o;
    o.settingsFile = settings;
    o.registerShell = false;
    o.dataDir = LUMBREL_DATA_DIR "/";
    // The real program's, for its second starts.
    o.serverName = CSingleInstance::ServerName("lumbrel");
    return o;
  }
  QByteArray m_oldRuntime;
};

TEST_F(SecondStartTest, TheRunningCopyOpensExactlyTheNamedFile) {
  m_app = std::make_unique<CLumbrelApp>(Options(m_dir.filePath("settings.ini")));
  ASSERT_TRUE(m_app->InitInstance({"lumbrel"}));
  int n = 0;
  for (const QString& name : kAwkwardNames) {
    const QByteArray text = "<P>" + QByteArray::number(++n) + "</P>\r\n";
    const QString path = WriteFile(name, text);
    auto second = StartProgram({path});
    // It ends only once the file is open here.
    ASSERT_EQ(ExitCodeOf(*second), 0) << name.toStdString();
    ASSERT_EQ(m_app->DocManager()->Documents().size(), n + 1) << name.toStdString();
    CLumbrelDoc* doc = m_app->DocManager()->Documents().last();
    EXPECT_EQ(doc->GetPathName(), path);
    EXPECT_EQ(doc->GetFirstView()->GetEdit().GetText(), text.toStdString());
  }
}

// The first copy cannot open its own file and ends after saying so; a
// second start that handed its file over meanwhile sees it let go, takes
// the name and opens the file itself.
TEST_F(SecondStartTest, AFileHandedToACopyThatEndsOpensInTheNextOwner) {
  const QString good = WriteFile("good.html", "<P>good</P>\r\n");
  std::unique_ptr<QProcess> second;
  ModalAnswerer answerer;
  answerer.Queue([&](QWidget* box) {
    second = StartProgram({good});
    // Long enough for the file to reach this copy's queue.
    QTest::qWait(1500);
    box->close();
  });
  m_app = std::make_unique<CLumbrelApp>(Options(m_dir.filePath("settings.ini")));
  EXPECT_FALSE(m_app->InitInstance({"lumbrel", m_dir.filePath("gone/nothere.html")}));
  EXPECT_EQ(m_app->ExitCode(), 1);
  ASSERT_TRUE(second) << "no error box for the missing folder";
  EXPECT_EQ(second->state(), QProcess::Running) << "the second start ended while its file was not taken";
  m_app.reset();
  // It goes on as the running copy: the next start hands over to it.
  QTest::qWait(1000);
  EXPECT_EQ(second->state(), QProcess::Running) << "the second start did not open its own copy";
  auto third = StartProgram({WriteFile("third.html", "3\r\n")});
  EXPECT_EQ(ExitCodeOf(*third, 15000), 0);
  second->terminate();
  second->waitForFinished();
}

}  // namespace
}  // namespace lumbrel::test
