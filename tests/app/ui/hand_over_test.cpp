// SPDX-License-Identifier: GPL-3.0-or-later
// Hand-overs in bulk and the running copy under descriptor exhaustion.
#include <QLocalSocket>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <atomic>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "app/single_instance.h"
#include "app_fixture.h"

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
class QuickAnswerer {
 public:
  QuickAnswerer() {
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible() || box->property("answered").toBool()) return;
      box->setProperty("answered", true);
      texts.append(box->text().remove(QChar::LineSeparator));
      box->button(QMessageBox::Ok)->click();
    });
    m_timer.start(1);
  }
  QStringList texts;

 private:
  QTimer m_timer;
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

TEST_F(HandOverTest, ThousandsOfMissingFilesAreReportedOnceEachInOrder) {
  AppOptions o;
  o.settingsFile = m_dir.filePath("settings.ini");
  o.registerShell = false;
  o.dataDir = LUMBREL_DATA_DIR "/";
  m_app = std::make_unique<CLumbrelApp>(o);
  ASSERT_TRUE(m_app->InitInstance({"lumbrel"}));
  constexpr int kCount = 2000;
  QStringList paths;
  for (int i = 0; i < kCount; ++i) paths.append(m_dir.filePath(QStringLiteral("missing%1.html").arg(i)));

  // A second start's bytes from another thread, as fast as the socket takes
  // them, while the boxes come and go here.
  QuickAnswerer answers;
  std::atomic<int> sent{0};
  const sockaddr_un addr = Address(CSingleInstance::ServerName());
  std::vector<QByteArray> messages;
  for (const QString& p : paths) messages.push_back(CSingleInstance::OpenMessage(p));
  std::thread sender([&] {
    for (const QByteArray& m : messages) {
      const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
      if (connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0 &&
          write(fd, m.constData(), static_cast<size_t>(m.size())) == m.size())
        ++sent;
      ::close(fd);
    }
  });
  const bool done = QTest::qWaitFor([&] { return answers.texts.size() >= kCount; }, 100000);
  sender.join();
  ASSERT_EQ(sent.load(), kCount);
  ASSERT_TRUE(done) << answers.texts.size() << " of " << kCount << " reported";
  QTest::qWait(100);
  ASSERT_EQ(answers.texts.size(), kCount);
  for (int i = 0; i < kCount; ++i)
    ASSERT_TRUE(answers.texts[i].contains(QStringLiteral("missing%1.html」").arg(i)))
        << i << ": " << answers.texts[i].toStdString();
  EXPECT_TRUE(m_app->DocManager()->Documents().size() == 1);
}

int OpenDescriptors() {
  int n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

TEST(RunningCopyServer, ListensAgainAfterRunningOutOfDescriptors) {
  QTemporaryDir dir;
  const QString name = dir.filePath("sock");
  CSingleInstance running;
  ASSERT_TRUE(running.Listen(name));
  QSignalSpy opened(&running, &CSingleInstance::openRequested);

  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &old), 0);
  rlimit low = old;
  low.rlim_cur = static_cast<rlim_t>(OpenDescriptors() + 150);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);

  // Another process holds many connections open at once.
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  const sockaddr_un addr = Address(name);
  const pid_t pid = fork();
  if (pid == 0) {
    ::close(go[1]);
    setrlimit(RLIMIT_NOFILE, &old);
    // More than the server may hold, retried while its queue is full.
    int held = 0;
    for (int tries = 0; held < 400 && tries < 5000; ++tries) {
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
  // The server ran out while accepting them, and Qt closed it.
  const bool stopped = QTest::qWaitFor([&] { return !QFileInfo::exists(name); }, 5000);
  ::close(go[1]);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(stopped) << "the descriptors did not run out";

  // With the connections gone the name is back, under the same limit.
  EXPECT_TRUE(QTest::qWaitFor([&] { return running.IsListening() && QFileInfo::exists(name); }, 8000));
  EXPECT_TRUE(CSingleInstance::HandToRunningCopy("/tmp/after.html", name));
  EXPECT_TRUE(opened.wait(2000));
  ASSERT_FALSE(opened.isEmpty());
  EXPECT_EQ(opened.last()[0].toString(), "/tmp/after.html");
  setrlimit(RLIMIT_NOFILE, &old);
}

}  // namespace
}  // namespace lumbrel::test
