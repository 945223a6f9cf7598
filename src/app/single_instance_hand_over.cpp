// SPDX-License-Identifier: GPL-3.0-or-later
// The start's side of a hand-over: plain system calls, since the start has
// no event loop running yet and must not wait longer than it says.
#include <QFile>
#include <cerrno>
#include <chrono>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

#include "app/single_instance.h"

namespace lumbrel {

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kRetry = std::chrono::milliseconds(20);
// A copy that lets go of a file without taking it is ending; the name
// passes on to the next. More than this many in a row is not that.
constexpr int kMaxLetGo = 20;

enum class Reply { Taken, LetGo, NoWord };

bool PeerIsThisUser(int fd) {
  ucred cred{};
  socklen_t len = sizeof cred;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == getuid();
}

int Remaining(Clock::time_point until) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// A connection to a listening owner of the same user; -1 when there is
// none to be had now (no socket yet, its queue full).
int ConnectTo(const QByteArray& path) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  qstrncpy(addr.sun_path, path.constData(), sizeof addr.sun_path);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || !PeerIsThisUser(fd)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Sends the message and waits for the owner's word: until `reach` for the
// first sign of life (the connection may wait in the owner's queue), then
// at most `silenceMs` between signs.
Reply Exchange(int fd, const QByteArray& message, Clock::time_point reach, int silenceMs) {
  qsizetype sent = 0;
  bool alive = false;
  Clock::time_point until = reach;
  for (;;) {
    pollfd p{fd, static_cast<short>(POLLIN | (sent < message.size() ? POLLOUT : 0)), 0};
    const int n = ::poll(&p, 1, Remaining(until));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return Reply::NoWord;
    if (p.revents & POLLIN) {
      char buf[64];
      const ssize_t got = ::recv(fd, buf, sizeof buf, 0);
      if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (got <= 0) return Reply::LetGo;
      for (ssize_t i = 0; i < got; ++i)
        if (buf[i] == 'T') return Reply::Taken;
      alive = true;
      until = Clock::now() + std::chrono::milliseconds(silenceMs);
    } else if (p.revents & POLLOUT) {
      const ssize_t n2 = ::send(fd, message.constData() + sent, static_cast<size_t>(message.size() - sent),
                                MSG_NOSIGNAL);
      if (n2 < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (n2 < 0) return Reply::LetGo;
      sent += n2;
    } else if (p.revents & (POLLHUP | POLLERR)) {
      return Reply::LetGo;
    }
    // Until the owner took the connection, the bound is the one to reach it.
    if (!alive) until = reach;
  }
}

}  // namespace

CSingleInstance::Start CSingleInstance::HandOver(const QString& absolutePath, const QString& serverName,
                                                 const HandOverPatience& patience) {
  if (!UsableName(serverName)) return Start::Alone;
  const QByteArray message = OpenMessage(absolutePath);
  // No path that long can be opened; this copy says so as for any file.
  if (message.size() > kMaxMessage) return Start::Alone;
  const QByteArray socketPath = QFile::encodeName(serverName);
  const std::string lockPath = QFile::encodeName(serverName + QStringLiteral(".lock")).toStdString();
  auto reach = Clock::now() + std::chrono::milliseconds(patience.reachMs);
  int letGo = 0;
  for (;;) {
    switch (m_lock.Take(lockPath)) {
      case RunningCopyLock::Result::Taken:
        return Start::Owner;
      case RunningCopyLock::Result::Failed:
        return Start::Alone;
      case RunningCopyLock::Result::Held:
        break;
    }
    const int fd = ConnectTo(socketPath);
    if (fd < 0) {
      // The owner is starting, or its queue is full: it is alive, since
      // it holds the lock.
      if (Clock::now() >= reach) return Start::NoAnswer;
      std::this_thread::sleep_for(kRetry);
      continue;
    }
    const Reply reply = Exchange(fd, message, reach, patience.silenceMs);
    ::close(fd);
    if (reply == Reply::Taken) return Start::HandedOver;
    if (reply == Reply::NoWord || ++letGo > kMaxLetGo) return Start::NoAnswer;
    reach = Clock::now() + std::chrono::milliseconds(patience.reachMs);
    std::this_thread::sleep_for(kRetry);
  }
}

}  // namespace lumbrel
