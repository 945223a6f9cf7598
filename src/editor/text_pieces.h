// SPDX-License-Identifier: GPL-3.0-or-later
// A large text held as pieces of about a megabyte, so that opening a file
// never holds its bytes twice over: each piece is let go once it is used.
// Every piece but the last ends just after an LF, so no line is cut, nor any
// character of an encoding in which an LF byte is always a character of its
// own. A line longer than a piece stays whole in one larger piece.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace lumbrel {

class TextPieces {
 public:
  static constexpr std::size_t kPieceBytes = 1 << 20;

  TextPieces() = default;
  explicit TextPieces(std::size_t pieceBytes) : m_pieceBytes(pieceBytes) {}
  // The whole text as one piece.
  static TextPieces Of(std::string text);

  // Adds bytes at the end, starting a new piece after the first LF that
  // brings the last one to the piece size: the same pieces however the
  // bytes are handed in.
  void Append(std::string_view bytes);
  // Adds a piece as it is; it ends after an LF unless it is the last.
  void Push(std::string piece);

  std::size_t size() const { return m_size; }
  bool empty() const { return m_size == 0; }
  const std::deque<std::string>& Pieces() const { return m_pieces; }
  // The first piece, taken out; empty when none is left.
  std::string PopFront();
  // The whole text in one string, each piece let go once copied.
  std::string Join() &&;
  // Up to `n` bytes from `from`, copied across pieces.
  std::string Substr(std::size_t from, std::size_t n) const;
  // Lets `change` rewrite the pieces in place (each still ending after an
  // LF, but the last), then counts the size again.
  template <typename Change>
  void ChangePieces(Change&& change) {
    change(m_pieces);
    m_size = 0;
    for (const std::string& p : m_pieces) m_size += p.size();
  }

 private:
  std::deque<std::string> m_pieces;
  std::size_t m_size = 0;
  std::size_t m_pieceBytes = kPieceBytes;
  bool m_lastFull = false;  // the next byte starts a new piece
};

}  // namespace lumbrel
