#include "editor/text_archive.h"

namespace lumbrel {

bool TextLoadArchive::ReadString(std::string& line) {
  if (m_pos >= m_text.size()) {
    std::string().swap(m_text);
    m_pos = 0;
    return false;
  }
  m_pos = ReadLineAt(m_text, m_pos, line);
  return true;
}

}  // namespace lumbrel
