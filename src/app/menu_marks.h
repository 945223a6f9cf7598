// SPDX-License-Identifier: GPL-3.0-or-later
// The mark a list menu's current entry carries (the active window, the
// document's encoding): a one-of-many mark on that entry alone, the others
// plain, as the framework marks the active window in its Window menu.
#pragma once

class QAction;

namespace lumbrel {

void MarkAsCurrent(QAction* action);

}  // namespace lumbrel
