// SPDX-License-Identifier: GPL-3.0-or-later
// The keystroke checks' checkpoints of a recoloured text, made after the
// page is painted, a part at a time while the program has nothing else to
// do: an open shows the page and takes keys first. A question asked before
// they are made makes what it needs itself, with the same answers.
#pragma once

#include <QObject>
#include <QTimer>
#include <cstddef>

#include "editor/edit_surface.h"

namespace lumbrel {

class IdleCheckpoints : public QObject {
  Q_OBJECT

 public:
  // Bytes made at each turn of the event loop.
  static constexpr std::size_t kStepBytes = std::size_t{8} << 20;

  explicit IdleCheckpoints(const CEditSurface& surface, QObject* parent = nullptr);

  // The text was recoloured: the checkpoints are made again once painted.
  void Recolored();
  // The surface was painted.
  void Painted();
  bool Pending() const { return m_pending; }

 private:
  void Step();

  const CEditSurface& m_surface;
  QTimer m_timer;
  bool m_pending = false;
  std::size_t m_upTo = 0;
};

}  // namespace lumbrel
