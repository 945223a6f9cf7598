// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/hand_over_queue.h"

#include <QApplication>
#include <QWidget>

#include "app/single_instance.h"

namespace lumbrel {

namespace {

// While another dialog is up (a save question, the open dialog) the user is
// answering it; the files wait until it is gone.
constexpr int kModalRetryMs = 100;

}  // namespace

CHandOverQueue::CHandOverQueue(CSingleInstance* instance, Opener open, QObject* parent)
    : QObject(parent), m_instance(instance), m_open(std::move(open)) {
  m_next.setSingleShot(true);
  connect(&m_next, &QTimer::timeout, this, &CHandOverQueue::OpenNext);
  connect(instance, &CSingleInstance::openRequested, this, &CHandOverQueue::Add);
}

void CHandOverQueue::Add(const QString& path, quint64 id) {
  m_items.push_back({path, id});
  if (!m_opening && !m_next.isActive()) m_next.start(0);
}

void CHandOverQueue::OpenNext() {
  if (m_opening || m_items.empty()) return;
  if (QApplication::activeModalWidget()) {
    m_next.start(kModalRetryMs);
    return;
  }
  m_opening = true;
  const Item item = std::move(m_items.front());
  m_items.pop_front();
  if (m_instance->IsWaiting(item.id)) {
    m_open(item.path);
    m_instance->Acknowledge(item.id);
  }
  m_opening = false;
  if (!m_items.empty()) m_next.start(0);
}

}  // namespace lumbrel
