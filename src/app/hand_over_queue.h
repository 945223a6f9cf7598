// SPDX-License-Identifier: GPL-3.0-or-later
// CHandOverQueue: files handed over by second starts, opened one at a time
// from the main event loop. An open may show a message box whose nested
// event loop hears the next hand-over; that one waits in the queue instead
// of opening (and perhaps showing a box) inside the first, so thousands of
// them cannot pile boxes on the stack, and each is reported in turn. Each
// start is told its file was taken once the open is done (or its failure
// shown); a file whose start gave up waiting is not opened.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <deque>
#include <functional>

namespace lumbrel {

class CSingleInstance;

class CHandOverQueue : public QObject {
  Q_OBJECT

 public:
  using Opener = std::function<void(const QString& path)>;
  // Takes the files `instance` receives.
  CHandOverQueue(CSingleInstance* instance, Opener open, QObject* parent = nullptr);

  void Add(const QString& path, quint64 id);
  size_t Pending() const { return m_items.size(); }

 private:
  struct Item {
    QString path;
    quint64 id;
  };
  void OpenNext();

  CSingleInstance* m_instance;
  Opener m_open;
  std::deque<Item> m_items;
  QTimer m_next;
  bool m_opening = false;
};

}  // namespace lumbrel
