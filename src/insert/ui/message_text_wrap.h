// SPDX-License-Identifier: GPL-3.0-or-later
// A message box's text broken into lines by the program's message wrapper
// (res/message_wrap.h), measured in the box's own font.
#pragma once

#include <QString>

class QFontMetrics;
class QMessageBox;

namespace lumbrel {

// `text` wrapped to `width` pixels of `metrics`' font, phrase marks out.
QString WrappedText(const QString& text, const QFontMetrics& metrics, int width);

// Sets the box's text wrapped as above to a width the box shows unwrapped.
void SetWrappedText(QMessageBox& box, const QString& text);

}  // namespace lumbrel
