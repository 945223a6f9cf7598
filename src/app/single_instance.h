// SPDX-License-Identifier: GPL-3.0-or-later
// CSingleInstance: one running copy per user and display. The copy that
// holds the name's lock (RunningCopyLock, a file beside the socket, both in
// a folder of the user's own) owns the socket for its life; no connect
// timeout ever decides it, and no start removes a socket whose lock is
// held. A second start with a file hands the file's path to the owner and
// waits until the owner says the file was taken (opened, or its failure
// shown there); without that word it never reports success. Both ends check
// that the other is the same user. Malformed, oversized or truncated
// messages are dropped.
//
// On the socket: the start sends "OPEN\n", the path in UTF-8 (any byte but
// NUL, newlines included) and a NUL that marks the message as whole. The
// owner sends '.' when it accepts the connection and every second while the
// file waits its turn (a dialog may be up), then 'T' once the file is taken.
#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>
#include <optional>

#include "file/running_copy_lock.h"

class QLocalSocket;
class QSocketNotifier;

namespace lumbrel {

// How long a start waits: to be let in by a running copy (it may be
// starting, stopped, or short of descriptors), and for a word from it once
// in (a second between its signs of life while it is well).
struct HandOverPatience {
  int reachMs = 20000;
  int silenceMs = 10000;
};

class CSingleInstance : public QObject {
  Q_OBJECT

 public:
  static constexpr qsizetype kMaxMessage = 16 * 1024;

  // What a start comes to.
  enum class Start {
    Owner,       // this copy holds the name: it listens and takes others' files
    HandedOver,  // the running copy took the file
    NoAnswer,    // a running copy holds the name but did not take the file in time
    Another,     // a copy runs already; this one runs beside it, not listening
    Alone        // no private place for the name: this copy runs on its own
  };
  explicit CSingleInstance(QObject* parent = nullptr);
  ~CSingleInstance() override;

  // The socket: in a folder of the program's own (named after `program`,
  // the application's name) in the user's runtime folder; empty when there
  // is none.
  static QString ServerName(const QString& program = {});
  static QByteArray OpenMessage(const QString& absolutePath);
  static std::optional<QString> ParseOpenMessage(const QByteArray& message);

  // Takes the name when no copy holds it (Owner), else Another or Alone.
  Start Claim(const QString& serverName = ServerName());
  // Hands the file to the copy that holds the name and waits for its word.
  // When that copy goes away first, this one takes the name (Owner) and
  // should open the file itself.
  Start HandOver(const QString& absolutePath, const QString& serverName = ServerName(),
                 const HandOverPatience& patience = {});

  // The owner listens; false when the socket cannot be made. It keeps the
  // name while it lives: a socket file someone removed is made again.
  bool Listen();
  bool IsListening() const { return m_listenFd >= 0; }

  // Whether the start that sent hand-over `id` still waits for it (a start
  // that gave up has said so to its user, and the file is not opened).
  bool IsWaiting(quint64 id) const;
  // Tells that start its file was taken, and lets it go.
  void Acknowledge(quint64 id);

 signals:
  // A whole, well-formed message arrived.
  void openRequested(const QString& path, quint64 id);

 private:
  struct Connection;
  bool UsableName(const QString& serverName);
  bool MakeSocket();
  void AcceptWaiting();
  void Adopt(int fd);
  void Drop(QLocalSocket* socket);
  void Beat();
  void KeepName();

  QString m_name;
  RunningCopyLock m_lock;
  int m_listenFd = -1;
  quint64 m_socketInode = 0;
  QSocketNotifier* m_accept = nullptr;
  QHash<QLocalSocket*, Connection*> m_connections;
  quint64 m_lastId = 0;
  QTimer m_beat;
  QTimer m_retryAccept;
};

}  // namespace lumbrel
