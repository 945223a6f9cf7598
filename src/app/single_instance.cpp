// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/single_instance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QStringDecoder>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "app/app_name.h"
#include "file/posix_file.h"

namespace lumbrel {

namespace {

constexpr char kOpenPrefix[] = "OPEN\n";
constexpr char kEndMark = '\0';
constexpr char kAlive = '.';
constexpr char kTaken = 'T';
// A client that has not sent its whole message by then is dropped.
constexpr int kReadMs = 3000;
constexpr int kBeatMs = 1000;
// Descriptors kept free for opening files and the rest of the program;
// past that, starts wait in the socket's queue.
constexpr int kReserve = 12;
constexpr int kRetryAcceptMs = 100;
// While short of descriptors, a connection that has sent nothing for this
// long gives way: a start sends its message as soon as it connects.
constexpr int kIdleWhenShortMs = 300;

// The socket's folder keeps other users out, unless someone made it
// otherwise: the kernel's word on the peer decides.
bool PeerIsThisUser(int fd) {
  ucred cred{};
  socklen_t len = sizeof cred;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == getuid();
}

int FreeDescriptors() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 1 << 20;
  int open = 0;
  if (DIR* dir = opendir("/proc/self/fd")) {
    while (readdir(dir)) ++open;
    closedir(dir);
    open -= 3;  // ".", ".." and the folder's own descriptor
  }
  return static_cast<int>(limit.rlim_cur) - open;
}

quint64 InodeOf(const QByteArray& path) {
  struct stat st {};
  return lstat(path.constData(), &st) == 0 && S_ISSOCK(st.st_mode) ? st.st_ino : 0;
}

}  // namespace

struct CSingleInstance::Connection {
  QByteArray data;
  quint64 id = 0;  // set once the message is whole
  QElapsedTimer since;
};

CSingleInstance::CSingleInstance(QObject* parent) : QObject(parent) {
  connect(&m_beat, &QTimer::timeout, this, &CSingleInstance::Beat);
  m_retryAccept.setSingleShot(true);
  connect(&m_retryAccept, &QTimer::timeout, this, &CSingleInstance::AcceptWaiting);
}

CSingleInstance::~CSingleInstance() {
  for (auto it = m_connections.begin(); it != m_connections.end(); ++it) {
    it.key()->disconnect(this);
    it.key()->abort();
    delete it.key();
    delete it.value();
  }
  if (m_listenFd >= 0) {
    delete m_accept;
    ::close(m_listenFd);
    // Still ours while the lock is: the next owner would remove it anyway.
    if (InodeOf(QFile::encodeName(m_name)) == m_socketInode) ::unlink(QFile::encodeName(m_name).constData());
  }
}

QString CSingleInstance::ServerName(const QString& program) {
  const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (runtime.isEmpty()) return {};
  QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
  if (display.isEmpty()) display = qEnvironmentVariable("DISPLAY");
  for (QChar& c : display)
    if (!c.isLetterOrNumber()) c = QLatin1Char('_');
  return QDir(runtime).filePath((program.isEmpty() ? AppName() : program) + QStringLiteral("/running-") + display);
}

QByteArray CSingleInstance::OpenMessage(const QString& absolutePath) {
  return QByteArray(kOpenPrefix) + absolutePath.toUtf8() + kEndMark;
}

std::optional<QString> CSingleInstance::ParseOpenMessage(const QByteArray& message) {
  if (message.size() > kMaxMessage || !message.startsWith(kOpenPrefix)) return std::nullopt;
  // Without its end mark the message was cut short: its path may name
  // another file.
  if (!message.endsWith(kEndMark)) return std::nullopt;
  const QByteArray bytes = message.mid(static_cast<qsizetype>(sizeof(kOpenPrefix) - 1)).chopped(1);
  if (bytes.isEmpty() || bytes.contains(kEndMark)) return std::nullopt;
  QStringDecoder decoder(QStringDecoder::Utf8);
  const QString path = decoder(bytes);
  if (decoder.hasError() || !QDir::isAbsolutePath(path)) return std::nullopt;
  return path;
}

bool CSingleInstance::UsableName(const QString& serverName) {
  m_name = serverName;
  const QByteArray path = QFile::encodeName(serverName);
  // A name the socket address cannot hold would leave every start waiting.
  if (path.isEmpty() || !path.startsWith('/') || static_cast<size_t>(path.size()) >= sizeof(sockaddr_un::sun_path))
    return false;
  return MakePrivateFolder(FolderOf(path.toStdString()));
}

CSingleInstance::Start CSingleInstance::Claim(const QString& serverName) {
  if (!UsableName(serverName)) return Start::Alone;
  switch (m_lock.Take(QFile::encodeName(serverName + QStringLiteral(".lock")).toStdString())) {
    case RunningCopyLock::Result::Taken:
      return Start::Owner;
    case RunningCopyLock::Result::Held:
      return Start::Another;
    case RunningCopyLock::Result::Failed:
      break;
  }
  return Start::Alone;
}

bool CSingleInstance::Listen() {
  if (!m_lock.IsTaken()) return false;
  if (IsListening()) return true;
  if (!MakeSocket()) return false;
  m_beat.start(kBeatMs);
  return true;
}

bool CSingleInstance::MakeSocket() {
  const QByteArray path = QFile::encodeName(m_name);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  qstrncpy(addr.sun_path, path.constData(), sizeof addr.sun_path);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  // Whatever is there under the name is a dead owner's: the lock is ours.
  ::unlink(path.constData());
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::chmod(path.constData(), 0600) != 0 ||
      ::listen(fd, SOMAXCONN) != 0) {
    ::close(fd);
    return false;
  }
  if (m_listenFd >= 0) {
    delete m_accept;
    ::close(m_listenFd);
  }
  m_listenFd = fd;
  m_socketInode = InodeOf(path);
  m_accept = new QSocketNotifier(fd, QSocketNotifier::Read, this);
  connect(m_accept, &QSocketNotifier::activated, this, &CSingleInstance::AcceptWaiting);
  return true;
}

void CSingleInstance::AcceptWaiting() {
  if (m_listenFd < 0) return;
  m_accept->setEnabled(true);
  for (;;) {
    if (FreeDescriptors() <= kReserve) break;
    const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd >= 0) {
      if (PeerIsThisUser(fd))
        Adopt(fd);
      else
        ::close(fd);
      continue;
    }
    if (errno == EINTR || errno == ECONNABORTED) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return;
    break;  // out of descriptors or memory: the starts wait in the queue
  }
  // Again once a connection goes, or shortly.
  m_accept->setEnabled(false);
  QList<QLocalSocket*> idle;
  for (auto it = m_connections.begin(); it != m_connections.end(); ++it)
    if (it.value()->id == 0 && it.value()->data.isEmpty() && it.value()->since.hasExpired(kIdleWhenShortMs))
      idle.append(it.key());
  for (QLocalSocket* socket : idle) Drop(socket);
  m_retryAccept.start(kRetryAcceptMs);
}

void CSingleInstance::Adopt(int fd) {
  // The start learns at once that a live copy took its connection.
  (void)!::send(fd, &kAlive, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
  auto* socket = new QLocalSocket(this);
  if (!socket->setSocketDescriptor(fd)) {
    ::close(fd);
    delete socket;
    return;
  }
  auto* in = new Connection;
  in->since.start();
  m_connections.insert(socket, in);
  connect(socket, &QLocalSocket::readyRead, this, [this, socket, in] {
    in->data += socket->readAll();
    // Anything after the whole message, or too much: not ours.
    if (in->id != 0 || in->data.size() > kMaxMessage) return Drop(socket);
    const qsizetype end = in->data.indexOf(kEndMark);
    if (end < 0) return;
    const std::optional<QString> path = end == in->data.size() - 1 ? ParseOpenMessage(in->data) : std::nullopt;
    if (!path) return Drop(socket);
    in->id = ++m_lastId;
    emit openRequested(*path, in->id);
  });
  connect(socket, &QLocalSocket::disconnected, this, [this, socket] { Drop(socket); });
  QTimer::singleShot(kReadMs, socket, [this, socket] {
    if (Connection* c = m_connections.value(socket); c && c->id == 0) Drop(socket);
  });
}

void CSingleInstance::Drop(QLocalSocket* socket) {
  Connection* c = m_connections.take(socket);
  if (!c) return;
  delete c;
  socket->disconnect(this);
  socket->abort();
  socket->deleteLater();
  // A descriptor is free again.
  if (m_accept && !m_accept->isEnabled()) QTimer::singleShot(0, this, &CSingleInstance::AcceptWaiting);
}

bool CSingleInstance::IsWaiting(quint64 id) const {
  for (auto it = m_connections.begin(); it != m_connections.end(); ++it)
    if (it.value()->id == id) return it.key()->state() == QLocalSocket::ConnectedState;
  return false;
}

void CSingleInstance::Acknowledge(quint64 id) {
  for (auto it = m_connections.begin(); it != m_connections.end(); ++it) {
    if (it.value()->id != id) continue;
    QLocalSocket* socket = it.key();
    (void)!::send(static_cast<int>(socket->socketDescriptor()), &kTaken, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    Drop(socket);
    return;
  }
}

void CSingleInstance::Beat() {
  for (auto it = m_connections.begin(); it != m_connections.end(); ++it)
    if (it.value()->id != 0)
      (void)!::send(static_cast<int>(it.key()->socketDescriptor()), &kAlive, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
  KeepName();
}

void CSingleInstance::KeepName() {
  // Someone removed or replaced the socket file (a cleaner of the runtime
  // folder): starts could no longer reach this copy.
  if (InodeOf(QFile::encodeName(m_name)) != m_socketInode) MakeSocket();
}

}  // namespace lumbrel
