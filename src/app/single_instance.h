// CSingleInstance: one running copy per user and display. A second start
// with a file hands the file's path to the running copy over a local socket
// that only this user can reach, and ends. Both ends check that the other
// is the same user. Malformed, oversized or truncated messages are dropped.
#pragma once

#include <QObject>
#include <QString>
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
  // running copy answers on it already.
  bool Listen(const QString& serverName = ServerName());

 signals:
  void openRequested(const QString& path);

 private:
  void OnNewConnection();

  QLocalServer* m_server = nullptr;
};

}  // namespace lumbrel
