// SPDX-License-Identifier: GPL-3.0-or-later
// CLeftCopyOffer: at start, the safe copies that saves in place left when a
// copy of the program was killed or crashed while writing a file; the file
// may be torn. Each is offered in turn: put the old bytes back, discard the
// copy, or ask again at the next start.
#pragma once

#include <QString>

class QWidget;

namespace lumbrel {

class CLeftCopyOffer {
 public:
  explicit CLeftCopyOffer(const QString& folder) : m_folder(folder) {}
  void Offer(QWidget* boxParent);

 private:
  QString m_folder;
};

}  // namespace lumbrel
