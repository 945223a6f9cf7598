// SPDX-License-Identifier: GPL-3.0-or-later
// Registers the document type with the desktop shell on every start: the
// desktop entry and its icons under the user's data directory, and the
// entry as an added (never the default) handler of text/html in the user's
// mimeapps.list. Whatever cannot be written is skipped quietly.
#pragma once

#include <QString>

namespace lumbrel {

void RegisterShellFileTypes(const QString& programPath);

}  // namespace lumbrel
