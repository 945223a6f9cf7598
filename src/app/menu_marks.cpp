// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/menu_marks.h"

#include <QAction>
#include <QActionGroup>

namespace lumbrel {

void MarkAsCurrent(QAction* action) {
  // A checked entry of an exclusive group is drawn with the round mark;
  // entries that are not checkable get none at all, not an empty box.
  auto* group = new QActionGroup(action);
  group->setExclusive(true);
  action->setCheckable(true);
  action->setChecked(true);
  group->addAction(action);
}

}  // namespace lumbrel
