// SPDX-License-Identifier: GPL-3.0-or-later
#include "res/message_wrap.h"

#include <algorithm>
#include <vector>

#include "res/program_texts.h"

namespace lumbrel {

namespace {

// The length of the UTF-8 sequence starting with `lead` (1 for a stray
// byte, so a broken text still moves on).
std::size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// One character and what follows it: whether a line may break after it.
bool BreaksAfter(std::string_view c) {
  return c == " " || c == "/" || c == "\\" || c == "、" || c == "。";
}

// The pieces of one line between break chances; the phrase marks go.
std::vector<std::string> Pieces(std::string_view line) {
  std::vector<std::string> pieces;
  std::string piece;
  for (std::size_t i = 0; i < line.size();) {
    const std::size_t n = std::min(SequenceLength(static_cast<unsigned char>(line[i])), line.size() - i);
    const std::string_view c = line.substr(i, n);
    i += n;
    if (c == kPhraseMark) {
      if (!piece.empty()) pieces.push_back(std::move(piece));
      piece.clear();
      continue;
    }
    piece += c;
    if (BreaksAfter(c)) {
      pieces.push_back(std::move(piece));
      piece.clear();
    }
  }
  if (!piece.empty()) pieces.push_back(std::move(piece));
  return pieces;
}

// A piece wider than a line, cut between characters.
std::vector<std::string> Cut(const std::string& piece, const TextAdvance& advance, int width) {
  std::vector<std::string> parts;
  std::string part;
  for (std::size_t i = 0; i < piece.size();) {
    const std::size_t n = std::min(SequenceLength(static_cast<unsigned char>(piece[i])), piece.size() - i);
    const std::string_view c = std::string_view(piece).substr(i, n);
    i += n;
    if (!part.empty() && advance(part + std::string(c)) > width) {
      parts.push_back(std::move(part));
      part.clear();
    }
    part += c;
  }
  if (!part.empty()) parts.push_back(std::move(part));
  return parts;
}

// A space where a line breaks is not shown, so it takes no room.
std::string_view WithoutTrailingSpaces(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

std::string WrapLine(std::string_view text, const TextAdvance& advance, int width) {
  std::vector<std::string> lines;
  std::string line;
  const auto fits = [&](const std::string& s) { return advance(WithoutTrailingSpaces(s)) <= width; };
  for (std::string& piece : Pieces(text)) {
    if (fits(line + piece)) {
      line += piece;
      continue;
    }
    if (!line.empty()) lines.push_back(std::move(line));
    line.clear();
    if (fits(piece)) {
      line = std::move(piece);
      continue;
    }
    std::vector<std::string> parts = Cut(piece, advance, width);
    line = std::move(parts.back());
    parts.pop_back();
    for (std::string& p : parts) lines.push_back(std::move(p));
  }
  lines.push_back(std::move(line));
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out += kLineSeparator;
    out += lines[i];
  }
  return out;
}

}  // namespace

std::string WrapMessage(std::string_view text, const TextAdvance& advance, int width) {
  std::string out;
  for (std::size_t at = 0;;) {
    const std::size_t lf = text.find('\n', at);
    out += WrapLine(text.substr(at, lf == std::string_view::npos ? std::string_view::npos : lf - at), advance, width);
    if (lf == std::string_view::npos) return out;
    out += '\n';
    at = lf + 1;
  }
}

}  // namespace lumbrel
