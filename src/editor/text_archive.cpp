// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/text_archive.h"

namespace lumbrel {

bool TextLoadArchive::ReadString(std::string& line) {
  line.clear();
  bool read = false;
  for (;;) {
    if (m_pos >= m_piece.size()) {
      if (m_text.empty()) {
        std::string().swap(m_piece);
        m_pos = 0;
        return read;
      }
      m_piece = m_text.PopFront();
      m_pos = 0;
      continue;
    }
    read = true;
    // A line that runs on past its piece goes on in the next.
    const std::size_t lf = m_piece.find('\n', m_pos);
    const std::size_t next = lf == std::string::npos ? m_piece.size() : lf + 1;
    line.append(m_piece, m_pos, next - m_pos);
    m_pos = next;
    if (lf != std::string::npos) break;
  }
  StripLineEnd(line);
  return true;
}

}  // namespace lumbrel
