// SPDX-License-Identifier: GPL-3.0-or-later
// What the benchmarks of the Qt layer type into: a real-looking page of any
// size, and a key sent to a widget as the keyboard would.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <cstddef>
#include <string>

namespace lumbrel {

constexpr std::size_t kTenMegabytes = 10'000'000;

inline const std::string kHtmlChunk =
    "<p class=\"body\">Some text with <a href=\"index.html\">a link</a> and "
    "<b>bold</b>.</p>\r\n<!-- a comment with > in it -->\r\n"
    "<td bgcolor='#FFFFFF' width=\"50%\">セル</td>\r\n";

// `chunk` again and again, until there are at least `bytes`.
inline std::string Repeat(const std::string& chunk, std::size_t bytes) {
  std::string t;
  t.reserve(bytes + chunk.size());
  while (t.size() < bytes) t += chunk;
  return t;
}

inline std::string BigHtml(std::size_t bytes) { return Repeat(kHtmlChunk, bytes); }

inline void Press(QWidget& w, Qt::Key key, const QString& text,
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QApplication::sendEvent(&w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
  QApplication::sendEvent(&w, &release);
}

}  // namespace lumbrel
