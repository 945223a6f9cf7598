// SPDX-License-Identifier: GPL-3.0-or-later
// Where a message box's text breaks into lines: at spaces and after the
// folder separators of a path, never inside a word or a file name, unless
// one piece alone is wider than a line (Japanese text, which has no spaces,
// then breaks between characters as it always may).
#pragma once

#include <QString>
#include <functional>

class QMessageBox;

namespace lumbrel {

// `text` with line separators (U+2028) put in so that no line is wider than
// `width` as `advance` measures it; nothing else changes, so taking them out
// gives the text back. Its own line breaks stay.
QString WrapAtWordsAndPaths(const QString& text, const std::function<int(const QString&)>& advance, int width);

// Sets the box's text wrapped as above to a width the box shows unwrapped.
void SetWrappedText(QMessageBox& box, const QString& text);

}  // namespace lumbrel
