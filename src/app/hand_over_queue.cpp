// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/hand_over_queue.h"

#include <QApplication>
#include <QWidget>

namespace lumbrel {

namespace {

// While another dialog is up (a save question, the open dialog) the user is
// answering it; the files wait until it is gone.
constexpr int kModalRetryMs = 100;

}  // namespace

CHandOverQueue::CHandOverQueue(Opener open, QObject* parent) : QObject(parent), m_open(std::move(open)) {
  m_next.setSingleShot(true);
  connect(&m_next, &QTimer::timeout, this, &CHandOverQueue::OpenNext);
}

void CHandOverQueue::Add(const QString& path) {
  m_paths.push_back(path);
  if (!m_opening && !m_next.isActive()) m_next.start(0);
}

void CHandOverQueue::OpenNext() {
  if (m_opening || m_paths.empty()) return;
  if (QApplication::activeModalWidget()) {
    m_next.start(kModalRetryMs);
    return;
  }
  m_opening = true;
  const QString path = std::move(m_paths.front());
  m_paths.pop_front();
  m_open(path);
  m_opening = false;
  if (!m_paths.empty()) m_next.start(0);
}

}  // namespace lumbrel
