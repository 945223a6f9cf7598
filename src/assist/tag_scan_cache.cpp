#include "assist/tag_scan_cache.h"

#include <algorithm>

namespace lumbrel {

namespace {
// How many bytes after a checkpoint its state has looked at.
constexpr Position kLookAhead = 3;
}  // namespace

TagScanCache& TagScanCache::For(const CEditSurface& s) { return s.FindOrAttach<TagScanCache>(); }

void TagScanCache::OnTextChanged(Position from) {
  // Keep checkpoint p only while every byte it saw, [0, p + 3), is untouched.
  const std::size_t keep = from < kLookAhead ? 1 : static_cast<std::size_t>((from - kLookAhead) / kInterval) + 1;
  if (m_states.size() > keep) m_states.resize(keep);
}

TagContext TagScanCache::ScanTagContext(std::string_view t, Position c) {
  const Position size = static_cast<Position>(t.size());
  c = std::clamp<Position>(c, 0, size);
  // A checkpoint the text no longer reaches can only be stale; never trust it.
  while (m_states.size() > 1 && static_cast<Position>(m_states.size() - 1) * kInterval + kLookAhead > size)
    m_states.pop_back();

  const Position target = std::max<Position>(c - kLookAhead, 0);
  std::size_t j = std::min<std::size_t>(m_states.size() - 1, static_cast<std::size_t>(target / kInterval));
  ScanState state = m_states[j];
  Position pos = static_cast<Position>(j) * kInterval;
  while (pos + kInterval <= target) {
    AdvanceScan(state, t, pos, pos + kInterval);
    pos += kInterval;
    if (++j == m_states.size()) m_states.push_back(state);
  }
  AdvanceScan(state, t, pos, target);
  return FinishScan(state, t, c);
}

}  // namespace lumbrel
