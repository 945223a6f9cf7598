// SPDX-License-Identifier: GPL-3.0-or-later
// CSingleInstance: one running copy per user and display. A second start
// with a file hands the file's path to the running copy over a local socket
// that only this user can reach, and ends. Both ends check that the other
// is the same user. Malformed, oversized or truncated messages are dropped.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <optional>

class QLocalServer;

namespace lumbrel {

class CSingleInstance : public QObject {
  Q_OBJECT

 public:
  static constexpr qsizetype kMaxMessage = 16 * 1024;

  explicit CSingleInstance(QObject* parent = nullptr);
  ~CSingleInstance() override;

  // The socket: in the user's runtime directory when there is one.
  static QString ServerName();
  // The message that asks the running copy to open a file, and its reading:
  // "OPEN\n", the path in UTF-8 (any byte but NUL, newlines included), and a
  // NUL that marks the message as whole.
  static QByteArray OpenMessage(const QString& absolutePath);
  static std::optional<QString> ParseOpenMessage(const QByteArray& message);
  // True when a running copy of this user took the file.
  static bool HandToRunningCopy(const QString& absolutePath, const QString& serverName = ServerName());

  // Becomes the running copy; false when the socket cannot be made or a
  // running copy answers on it already. Once listening it keeps listening:
  // when the server stops (out of file descriptors, Qt closes it and
  // deletes the socket) it takes the name again as soon as it can.
  bool Listen(const QString& serverName = ServerName());
  bool IsListening() const;

 signals:
  void openRequested(const QString& path);

 private:
  void OnNewConnection();
  bool StartServer();
  void KeepListening();

  QLocalServer* m_server = nullptr;
  QString m_name;
  QTimer m_watch;
};

}  // namespace lumbrel
