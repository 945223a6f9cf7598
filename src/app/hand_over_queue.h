// SPDX-License-Identifier: GPL-3.0-or-later
// CHandOverQueue: files handed over by second starts, opened one at a time
// from the main event loop. An open may show a message box whose nested
// event loop hears the next hand-over; that one waits in the queue instead
// of opening (and perhaps showing a box) inside the first, so thousands of
// them cannot pile boxes on the stack, and each is reported in turn.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <deque>
#include <functional>

namespace lumbrel {

class CHandOverQueue : public QObject {
  Q_OBJECT

 public:
  using Opener = std::function<void(const QString& path)>;
  explicit CHandOverQueue(Opener open, QObject* parent = nullptr);

  void Add(const QString& path);
  size_t Pending() const { return m_paths.size(); }

 private:
  void OpenNext();

  Opener m_open;
  std::deque<QString> m_paths;
  QTimer m_next;
  bool m_opening = false;
};

}  // namespace lumbrel
