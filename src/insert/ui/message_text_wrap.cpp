// SPDX-License-Identifier: GPL-3.0-or-later
#include "insert/ui/message_text_wrap.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QStringList>
#include <algorithm>

namespace lumbrel {

namespace {

// The pieces between break chances: each ends after a space or a folder
// separator.
QStringList Pieces(const QString& line) {
  QStringList pieces;
  QString piece;
  for (QChar c : line) {
    piece += c;
    if (c == QLatin1Char(' ') || c == QLatin1Char('/') || c == QLatin1Char('\\')) {
      pieces.append(piece);
      piece.clear();
    }
  }
  if (!piece.isEmpty()) pieces.append(piece);
  return pieces;
}

// A piece wider than a line, cut between characters (never inside a
// surrogate pair).
QStringList Cut(const QString& piece, const std::function<int(const QString&)>& advance, int width) {
  QStringList parts;
  QString part;
  for (qsizetype i = 0; i < piece.size(); ++i) {
    QString next = piece.mid(i, piece[i].isHighSurrogate() && i + 1 < piece.size() ? 2 : 1);
    i += next.size() - 1;
    if (!part.isEmpty() && advance(part + next) > width) {
      parts.append(part);
      part.clear();
    }
    part += next;
  }
  if (!part.isEmpty()) parts.append(part);
  return parts;
}

// A space where a line is broken is not shown, so it takes no room.
QString WithoutTrailingSpaces(QString s) {
  while (s.endsWith(QLatin1Char(' '))) s.chop(1);
  return s;
}

QString WrapLine(const QString& text, const std::function<int(const QString&)>& advance, int width) {
  QStringList lines;
  QString line;
  auto fits = [&](const QString& s) { return advance(WithoutTrailingSpaces(s)) <= width; };
  for (const QString& piece : Pieces(text)) {
    if (fits(line + piece)) {
      line += piece;
      continue;
    }
    if (!line.isEmpty()) lines.append(line);
    line.clear();
    if (fits(piece)) {
      line = piece;
      continue;
    }
    QStringList parts = Cut(piece, advance, width);
    line = parts.takeLast();
    lines.append(parts);
  }
  lines.append(line);
  return lines.join(QChar(QChar::LineSeparator));
}

}  // namespace

QString WrapAtWordsAndPaths(const QString& text, const std::function<int(const QString&)>& advance, int width) {
  QStringList out;
  for (const QString& line : text.split(QLatin1Char('\n'))) out.append(WrapLine(line, advance, width));
  return out.join(QLatin1Char('\n'));
}

void SetWrappedText(QMessageBox& box, const QString& text) {
  // The box wraps its text itself once it is wider than half the screen (at
  // most 500 pixels); lines narrower than that, with room for an icon, it
  // shows as they are.
  const QScreen* screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
  const int half = screen ? screen->availableGeometry().width() / 2 : 500;
  const int width = std::max(std::min(half, 500) - 100, 200);
  const QFontMetrics metrics(box.font());
  box.setText(WrapAtWordsAndPaths(text, [&](const QString& s) { return metrics.horizontalAdvance(s); }, width));
}

}  // namespace lumbrel
