// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/memory_archive.h"

namespace lumbrel::test {

// Reads lines from, or appends to, one byte string; Step counts the operations and applies the
// failure limit.
MemoryArchive MemoryArchive::ForLoading(std::string bytes) { return MemoryArchive(true, std::move(bytes)); }

MemoryArchive MemoryArchive::ForStoring() { return MemoryArchive(false, {}); }

bool MemoryArchive::Step() {
  // With a limit of 2, m_done is 0 and 1 for the calls that succeed; the third clears m_good,
  // which stays false.
  if (m_failAfter >= 0 && m_done >= m_failAfter) m_good = false;
  ++m_done;
  return m_good;
}

bool MemoryArchive::ReadString(std::string& line) {
  // The end is tested first, so reading there neither counts as an operation nor turns the archive
  // bad.
  if (m_readPos >= m_bytes.size() || !Step()) return false;
  m_readPos = ReadLineAt(m_bytes, m_readPos, line);
  return true;
}

void MemoryArchive::WriteString(std::string_view bytes) {
  if (Step()) m_bytes.append(bytes);
}

}  // namespace lumbrel::test
