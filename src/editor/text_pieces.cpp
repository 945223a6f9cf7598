// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/text_pieces.h"

#include <algorithm>
#include <utility>

namespace lumbrel {

TextPieces TextPieces::Of(std::string text) {
  TextPieces t;
  t.m_size = text.size();
  if (!text.empty()) t.m_pieces.push_back(std::move(text));
  return t;
}

void TextPieces::Append(std::string_view bytes) {
  m_size += bytes.size();
  while (!bytes.empty()) {
    if (m_pieces.empty() || m_lastFull) {
      // Room for the line that runs past the piece size.
      m_pieces.emplace_back().reserve(m_pieceBytes + m_pieceBytes / 8);
      m_lastFull = false;
    }
    std::string& last = m_pieces.back();
    // The first LF that makes the piece full: where the cuts fall depends on
    // the bytes only, not on how they were handed in.
    const std::size_t full = m_pieceBytes - 1;
    const std::size_t lf = last.size() + bytes.size() > full
                               ? bytes.find('\n', full > last.size() ? full - last.size() : 0)
                               : std::string_view::npos;
    if (lf == std::string_view::npos) {
      last += bytes;
      return;
    }
    last.append(bytes.substr(0, lf + 1));
    m_lastFull = true;
    bytes.remove_prefix(lf + 1);
  }
}

void TextPieces::Push(std::string piece) {
  m_size += piece.size();
  m_pieces.push_back(std::move(piece));
  m_lastFull = true;
}

std::string TextPieces::PopFront() {
  if (m_pieces.empty()) return {};
  std::string front = std::move(m_pieces.front());
  m_pieces.pop_front();
  m_size -= front.size();
  return front;
}

std::string TextPieces::Join() && {
  if (m_pieces.size() == 1) return PopFront();
  std::string out;
  out.reserve(m_size);
  while (!m_pieces.empty()) out += PopFront();
  return out;
}

std::string TextPieces::Substr(std::size_t from, std::size_t n) const {
  std::string out;
  for (const std::string& p : m_pieces) {
    if (out.size() >= n) break;
    if (from >= p.size()) {
      from -= p.size();
      continue;
    }
    out.append(p, from, n - out.size());
    from = 0;
  }
  return out;
}

}  // namespace lumbrel
