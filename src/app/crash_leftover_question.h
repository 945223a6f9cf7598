// SPDX-License-Identifier: GPL-3.0-or-later
// The question asked at start about what a crash left behind (an unsaved
// text, a file's bytes from before a save): take it back, throw it away,
// or ask again at the next start.
#pragma once

#include <QString>
#include <QtGlobal>

class QWidget;

namespace lumbrel {

enum class LeftoverAnswer { Take, Discard, Later };

// `take` is the text of the button that takes it back, the default one;
// Escape answers later.
LeftoverAnswer AskAboutLeftover(QWidget* owner, const QString& text, const QString& take);

// When it was left, as the question shows it.
QString LeftoverTime(qint64 msSinceEpoch);

}  // namespace lumbrel
