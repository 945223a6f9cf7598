// SPDX-License-Identifier: GPL-3.0-or-later
// Hand-overs in bulk, from parallel starts, with the running copy stopped
// or short of descriptors.
#include <QLocalSocket>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QRegularExpression>
#include <QTest>
#include <atomic>
#include <mutex>
#include <set>
#include <fcntl.h>
#include <spawn.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "app/single_instance.h"
#include "app/doc_manager.h"
#include "app_fixture.h"
#include "editor/ui/lumbrel_doc.h"
#include "hand_over_support.h"

namespace lumbrel::test {
namespace {

sockaddr_un Address(const QString& path) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  qstrncpy(addr.sun_path, QFile::encodeName(path).constData(), sizeof addr.sun_path);
  return addr;
}

// Reads the box on top and presses its OK, as a user can only do with the
// box in front; quicker than a person, slower than a burst of messages.
// The missing files the boxes named are kept for other threads to look at.
class QuickAnswerer {
 public:
  QuickAnswerer() {
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible() || box->property("answered").toBool()) return;
      box->setProperty("answered", true);
      const QString text = QString(box->text()).remove(QChar::LineSeparator);
      {
        std::lock_guard<std::mutex> hold(m_lock);
        ++m_boxes;
        const QRegularExpressionMatch m = QRegularExpression("missing\\d+\\.html").match(text);
        if (m.hasMatch()) m_named.insert(m.captured().toStdString());
      }
      box->button(QMessageBox::Ok)->click();
    });
    m_timer.start(1);
  }
  bool Named(const QString& file) {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_named.count(file.toStdString()) > 0;
  }
  std::pair<int, size_t> Counts() {
    std::lock_guard<std::mutex> hold(m_lock);
    return {m_boxes, m_named.size()};
  }

 private:
  QTimer m_timer;
  std::mutex m_lock;
  int m_boxes = 0;
  std::set<std::string> m_named;
};

class HandOverTest : public AppTest {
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
  QByteArray m_oldRuntime;
};

AppOptions OwnerOptions(const QTemporaryDir& dir) {
  AppOptions o;
  o.settingsFile = dir.filePath("settings.ini");
  o.registerShell = false;
  o.dataDir = LUMBREL_DATA_DIR "/";
  // The real program's, for its second starts.
  o.serverName = CSingleInstance::ServerName("lumbrel");
  return o;
}

TEST_F(HandOverTest, ThousandsOfFailedOpensAreReportedOnceEachBeforeTheirStartEnds) {
  m_app = std::make_unique<CLumbrelApp>(OwnerOptions(m_dir));
  ASSERT_TRUE(m_app->InitInstance({"lumbrel"}));
  constexpr int kCount = 2000;
  constexpr int kStarts = 8;
  // In a folder that does not exist: each open fails with a box.
  QStringList paths;
  for (int i = 0; i < kCount; ++i) paths.append(m_dir.filePath(QStringLiteral("gone/missing%1.html").arg(i)));

  // Starts on other threads, each handing over its files one after the
  // other, while the boxes come and go here.
  QuickAnswerer answers;
  std::atomic<int> taken{0};
  std::atomic<int> early{0};
  std::atomic<int> done{0};
  std::vector<std::thread> starts;
  const QString name = CSingleInstance::ServerName("lumbrel");
  for (int t = 0; t < kStarts; ++t)
    starts.emplace_back([&, t] {
      for (int i = t; i < kCount; i += kStarts) {
        if (CSingleInstance().HandOver(paths[i], name) == CSingleInstance::Start::HandedOver) ++taken;
        // Told the file was taken: its failure was shown by then.
        if (!answers.Named(QFileInfo(paths[i]).fileName())) ++early;
      }
      ++done;
    });
  const bool finished = QTest::qWaitFor([&] { return done.load() == kStarts; }, 200000);
  for (std::thread& t : starts) t.join();
  ASSERT_TRUE(finished);
  EXPECT_EQ(taken.load(), kCount);
  EXPECT_EQ(early.load(), 0);
  const auto [boxes, named] = answers.Counts();
  EXPECT_EQ(boxes, kCount);
  EXPECT_EQ(named, static_cast<size_t>(kCount));
  EXPECT_EQ(m_app->DocManager()->Documents().size(), 1);
}

int OpenDescriptors() {
  int n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

// Another process that holds `count` connections to the socket open and
// sends nothing, until its pipe closes.
pid_t HoldConnections(const QString& name, int count, int& release) {
  int go[2];
  if (pipe(go) != 0) return -1;
  const sockaddr_un addr = Address(name);
  rlimit high{};
  getrlimit(RLIMIT_NOFILE, &high);
  high.rlim_cur = high.rlim_max;
  const pid_t pid = fork();
  if (pid == 0) {
    // Nothing of the owner's: not its lock, not its listening socket.
    for (int fd = 3; fd < 1024; ++fd)
      if (fd != go[0]) ::close(fd);
    setrlimit(RLIMIT_NOFILE, &high);
    int held = 0;
    for (int tries = 0; held < count && tries < 5000; ++tries) {
      const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
      if (fd < 0) break;
      if (connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0) {
        ++held;
      } else {
        ::close(fd);
        usleep(1000);
      }
    }
    char c;
    (void)!read(go[0], &c, 1);
    _exit(0);
  }
  ::close(go[0]);
  release = go[1];
  return pid;
}

// The program's own starts, many at once, each with its file; this
// thread stops answering for four seconds in the middle (as a stopped
// copy would), and may be short of descriptors with others holding
// connections. Every file opens once, here, and every start ends with 0.
class ParallelStartsTest : public HandOverTest {
 protected:
  void Run(int starts, bool fewDescriptors) {
    m_app = std::make_unique<CLumbrelApp>(OwnerOptions(m_dir));
    ASSERT_TRUE(m_app->InitInstance({"lumbrel"}));
    QStringList paths;
    for (int i = 0; i < starts; ++i) paths.append(WriteFile(QStringLiteral("p%1.html").arg(i), "<P>x</P>\r\n"));
    rlimit old{};
    getrlimit(RLIMIT_NOFILE, &old);
    int release = -1;
    pid_t holder = -1;
    if (fewDescriptors) {
      rlimit low = old;
      low.rlim_cur = static_cast<rlim_t>(OpenDescriptors() + 30);
      ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
      holder = HoldConnections(CSingleInstance::ServerName("lumbrel"), 60, release);
    }
    // Spawned without pipes: this process may be short of descriptors.
    std::vector<pid_t> running;
    const auto startSome = [&](int from, int to) {
      for (int i = from; i < to; ++i) {
        const QByteArray file = QFile::encodeName(paths[i]);
        char* argv[] = {const_cast<char*>(LUMBREL_BINARY), const_cast<char*>(file.constData()), nullptr};
        pid_t pid = -1;
        if (posix_spawn(&pid, LUMBREL_BINARY, nullptr, nullptr, argv, environ) == 0) running.push_back(pid);
      }
    };
    qputenv("QT_QPA_PLATFORM", "offscreen");
    startSome(0, starts / 2);
    QTest::qWait(300);
    // Stopped: no events for four seconds, while the rest start.
    startSome(starts / 2, starts);
    usleep(4000000);
    std::atomic<int> ok{0};
    std::atomic<bool> reaped{false};
    std::thread reaper([&] {
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      for (pid_t pid : running) {
        int status = 0;
        while (waitpid(pid, &status, WNOHANG) == 0) {
          if (std::chrono::steady_clock::now() > until) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
          }
          usleep(10000);
        }
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) ++ok;
      }
      reaped = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return reaped.load(); }, 70000));
    reaper.join();
    if (holder > 0) {
      ::close(release);
      waitpid(holder, nullptr, 0);
    }
    setrlimit(RLIMIT_NOFILE, &old);
    EXPECT_EQ(running.size(), static_cast<size_t>(starts));
    EXPECT_EQ(ok.load(), starts);
    QStringList opened;
    for (CLumbrelDoc* doc : m_app->DocManager()->Documents())
      if (!doc->GetPathName().isEmpty()) opened.append(doc->GetPathName());
    opened.sort();
    paths.sort();
    EXPECT_EQ(opened, paths);
  }
};

TEST_F(ParallelStartsTest, WithTheOwnerStoppedEveryFileOpensOnce) { Run(40, false); }

TEST_F(ParallelStartsTest, ShortOfDescriptorsWithHeldConnectionsEveryFileOpensOnce) { Run(40, true); }

}  // namespace
}  // namespace lumbrel::test
