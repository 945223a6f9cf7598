// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/single_instance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTimer>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

#include "app/app_name.h"

namespace lumbrel {

namespace {

constexpr char kOpenPrefix[] = "OPEN\n";
constexpr char kEndMark = '\0';
constexpr int kConnectMs = 1000;
// A client that has not finished by then is dropped.
constexpr int kReadMs = 3000;
// How soon a server that stopped is noticed: Qt says nothing when it
// closes one.
constexpr int kWatchMs = 250;

// The socket's mode keeps other users out, unless the socket was made in a
// shared folder by someone else: the kernel's word on the peer decides.
bool PeerIsThisUser(const QLocalSocket& socket) {
  ucred cred{};
  socklen_t len = sizeof cred;
  return getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 &&
         cred.uid == getuid();
}

bool Answers(const QString& serverName) {
  QLocalSocket probe;
  probe.connectToServer(serverName);
  return probe.waitForConnected(kConnectMs);
}

}  // namespace

CSingleInstance::CSingleInstance(QObject* parent) : QObject(parent) {
  connect(&m_watch, &QTimer::timeout, this, &CSingleInstance::KeepListening);
}

CSingleInstance::~CSingleInstance() = default;

QString CSingleInstance::ServerName() {
  QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
  if (display.isEmpty()) display = qEnvironmentVariable("DISPLAY");
  for (QChar& c : display)
    if (!c.isLetterOrNumber()) c = QLatin1Char('_');
  const QString name = QStringLiteral("%1-%2-%3").arg(AppName()).arg(getuid()).arg(display);
  const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  return runtime.isEmpty() ? name : QDir(runtime).filePath(name);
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

bool CSingleInstance::HandToRunningCopy(const QString& absolutePath, const QString& serverName) {
  QLocalSocket socket;
  socket.connectToServer(serverName);
  if (!socket.waitForConnected(kConnectMs) || !PeerIsThisUser(socket)) return false;
  socket.write(OpenMessage(absolutePath));
  if (!socket.waitForBytesWritten(kConnectMs)) return false;
  socket.disconnectFromServer();
  if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(kConnectMs);
  return true;
}

bool CSingleInstance::Listen(const QString& serverName) {
  // Listening would put a new socket in place of a running copy's: a start
  // without a file never asked whether one is there.
  if (Answers(serverName)) return false;
  m_name = serverName;
  if (!StartServer()) return false;
  m_watch.start(kWatchMs);
  return true;
}

bool CSingleInstance::IsListening() const { return m_server && m_server->isListening(); }

bool CSingleInstance::StartServer() {
  delete m_server;
  m_server = new QLocalServer(this);
  m_server->setSocketOptions(QLocalServer::UserAccessOption);
  if (!m_server->listen(m_name)) {
    // Nobody answered on it, so it is stale.
    QLocalServer::removeServer(m_name);
    if (!m_server->listen(m_name)) return false;
  }
  connect(m_server, &QLocalServer::newConnection, this, &CSingleInstance::OnNewConnection);
  return true;
}

void CSingleInstance::KeepListening() {
  if (IsListening()) return;
  // The connections it took stay open and are read to their end; only the
  // listening socket is new. Without descriptors to spare this fails, and
  // the next tick tries again.
  QList<QLocalSocket*> taken = m_server ? m_server->findChildren<QLocalSocket*>() : QList<QLocalSocket*>{};
  for (QLocalSocket* socket : taken) socket->setParent(this);
  // A copy started while the name was gone keeps it.
  if (!Answers(m_name)) StartServer();
}

void CSingleInstance::OnNewConnection() {
  struct Incoming {
    QByteArray data;
    bool dropped = false;
  };
  while (QLocalSocket* socket = m_server->nextPendingConnection()) {
    if (!PeerIsThisUser(*socket)) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    auto in = std::make_shared<Incoming>();
    auto drop = [socket, in] {
      in->dropped = true;
      socket->abort();
    };
    connect(socket, &QLocalSocket::readyRead, socket, [socket, in, drop] {
      in->data += socket->readAll();
      if (in->data.size() > kMaxMessage) drop();
    });
    connect(socket, &QLocalSocket::disconnected, this, [this, socket, in] {
      if (!in->dropped) {
        in->data += socket->readAll();
        if (auto path = ParseOpenMessage(in->data)) emit openRequested(*path);
      }
      socket->deleteLater();
    });
    QTimer::singleShot(kReadMs, socket, drop);
  }
}

}  // namespace lumbrel
