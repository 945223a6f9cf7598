// SPDX-License-Identifier: GPL-3.0-or-later
#include "insert/ui/message_text_wrap.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <algorithm>

#include "res/message_wrap.h"

namespace lumbrel {

QString WrappedText(const QString& text, const QFontMetrics& metrics, int width) {
  const QByteArray utf8 = text.toUtf8();
  const std::string wrapped = WrapMessage(
      std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())),
      [&](std::string_view s) {
        return metrics.horizontalAdvance(QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())));
      },
      width);
  return QString::fromStdString(wrapped);
}

void SetWrappedText(QMessageBox& box, const QString& text) {
  // The box wraps its text itself once it is wider than half the screen (at
  // most 500 pixels); lines narrower than that, with room for an icon, it
  // shows as they are.
  const QScreen* screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
  const int half = screen ? screen->availableGeometry().width() / 2 : 500;
  const int width = std::max(std::min(half, 500) - 100, 200);
  box.setText(WrappedText(text, QFontMetrics(box.font()), width));
}

}  // namespace lumbrel
