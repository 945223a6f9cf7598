// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ui/idle_checkpoints.h"

#include "assist/recolor.h"

namespace lumbrel {

IdleCheckpoints::IdleCheckpoints(const CEditSurface& surface, QObject* parent)
    : QObject(parent), m_surface(surface) {
  // A timer of 0 fires once the events waiting, keys and paints, are handled.
  m_timer.setSingleShot(true);
  m_timer.setInterval(0);
  connect(&m_timer, &QTimer::timeout, this, &IdleCheckpoints::Step);
}

void IdleCheckpoints::Recolored() {
  m_pending = true;
  m_upTo = 0;
}

void IdleCheckpoints::Painted() {
  if (m_pending && !m_timer.isActive()) m_timer.start();
}

void IdleCheckpoints::Step() {
  m_upTo += kStepBytes;
  if (MakeScanCheckpoints(m_surface, m_upTo)) m_pending = false;
  else m_timer.start();
}

}  // namespace lumbrel
