// SPDX-License-Identifier: GPL-3.0-or-later
// The command table's data and the program's texts in Qt's terms: strings,
// icons, toolbar pixmaps and the key sequences of the accelerator table.
#pragma once

#include <QIcon>
#include <QImage>
#include <QKeySequence>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <span>
#include <string_view>

#include "res/command_table.h"
#include "res/pictures.h"
#include "res/program_texts.h"

class QKeyEvent;

namespace lumbrel {

inline QString Str(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
// String `id` of the string table; empty without one.
QString LoadQString(int id);

// One of the program's texts with its arguments, phrase marks still in for
// the wrapper (see WithoutPhraseMarks where none runs).
QString ProgramQText(ProgramText id, const QStringList& args = {});

// A picture in its palette; the background is transparent.
QImage PictureImage(const Picture& picture);
// Icon 128 or 129 with both its sizes.
QIcon LoadIcon(int resource);

// Every key sequence a key table (accelerator table 128 unless told) gives
// the command (Enter as both the main and the keypad key).
QList<QKeySequence> AcceleratorKeys(int command, std::span<const Accelerator> table = Accelerators());
// The command a key press is an accelerator for, or nullopt.
std::optional<int> AcceleratorForKeyEvent(const QKeyEvent& event);

}  // namespace lumbrel
