// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ui/clipboard_offer.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPointer>
#include <optional>

namespace lumbrel {

// Answers from a cached flag that the clipboard's change signal clears, so the MIME data is asked
// only when no answer is held.
bool ClipboardOffersText() {
  static QPointer<QClipboard> watched;
  static std::optional<bool> offered;
  QClipboard* clipboard = QApplication::clipboard();
  // Connects once per clipboard object; connecting on every call would pile up handlers.
  if (watched != clipboard) {
    watched = clipboard;
    offered.reset();
    QObject::connect(clipboard, &QClipboard::dataChanged, clipboard, [] { offered.reset(); });
  }
  if (!offered) {
    const QMimeData* data = clipboard->mimeData();
    offered = data && data->hasText();
  }
  return *offered;
}

}  // namespace lumbrel
