// SPDX-License-Identifier: GPL-3.0-or-later
#include "assist/tag_scan_cache.h"

#include <algorithm>
#include <cstring>

namespace lumbrel {

namespace {
// How many bytes after a checkpoint its state has looked at.
constexpr Position kLookAhead = 3;
constexpr char kMarkBytes[] = {'<', ' ', '=', '/'};

int QuoteIndex(char quote) { return quote == '"' ? 0 : 1; }

// The last `byte` in [from, to), or -1.
Position LastIn(std::string_view t, Position from, Position to, char byte) {
  if (to <= from) return -1;
  const void* r = memrchr(t.data() + from, byte, static_cast<std::size_t>(to - from));
  return r ? static_cast<Position>(static_cast<const char*>(r) - t.data()) : -1;
}

bool OddCount(std::string_view t, Position from, Position to, char quote) {
  return std::count(t.data() + from, t.data() + to, quote) % 2 != 0;
}
}  // namespace

TagScanCache& TagScanCache::For(const CEditSurface& s) { return s.FindOrAttach<TagScanCache>(); }

void TagScanCache::OnTextChanged(Position from) {
  // Keep checkpoint p only while every byte it saw, [0, p + 3), is untouched.
  const std::size_t keep = from < kLookAhead ? 1 : static_cast<std::size_t>((from - kLookAhead) / kInterval) + 1;
  if (m_points.size() > keep) m_points.resize(keep);
}

TagScanCache::Checkpoint TagScanCache::Next(const Checkpoint& at, std::string_view t, Position pos) {
  const Position end = pos + kInterval;
  Checkpoint next = at;
  AdvanceScan(next.scan, t, pos, end);
  for (int k = 0; k < kMarkCount; ++k)
    if (const Position i = LastIn(t, pos, end, kMarkBytes[k]); i != -1) next.last[k] = i;
  for (const char quote : {'"', '\''}) {
    bool& odd = next.oddQuote[QuoteIndex(quote)];
    if (next.last[0] >= pos)
      odd = OddCount(t, next.last[0] + 1, end, quote);
    else
      odd ^= OddCount(t, pos, end, quote);
  }
  return next;
}

std::size_t TagScanCache::Reach(std::string_view t, Position target) {
  const Position size = static_cast<Position>(t.size());
  // A checkpoint the text no longer reaches can only be stale; never trust it.
  while (m_points.size() > 1 && static_cast<Position>(m_points.size() - 1) * kInterval + kLookAhead > size)
    m_points.pop_back();
  const std::size_t want = static_cast<std::size_t>(std::max<Position>(target, 0) / kInterval);
  while (m_points.size() <= want) {
    const Position pos = static_cast<Position>(m_points.size() - 1) * kInterval;
    m_points.push_back(Next(m_points.back(), t, pos));
  }
  return want;
}

void TagScanCache::Fill(std::string_view t) { Reach(t, static_cast<Position>(t.size()) - kLookAhead); }

TagContext TagScanCache::ScanTagContext(std::string_view t, Position c) {
  c = std::clamp<Position>(c, 0, static_cast<Position>(t.size()));
  const Position target = std::max<Position>(c - kLookAhead, 0);
  const std::size_t j = Reach(t, target);
  ScanState state = m_points[j].scan;
  AdvanceScan(state, t, static_cast<Position>(j) * kInterval, target);
  return FinishScan(state, t, c);
}

Position TagScanCache::LastOf(std::string_view t, Position c, unsigned marks) {
  c = std::clamp<Position>(c, 0, static_cast<Position>(t.size()));
  const std::size_t j = Reach(t, c - kLookAhead);
  const Position base = static_cast<Position>(j) * kInterval;
  Position best = -1;
  for (int k = 0; k < kMarkCount; ++k) {
    if (!(marks & (1u << k))) continue;
    const Position i = LastIn(t, base, c, kMarkBytes[k]);
    best = std::max(best, i != -1 ? i : m_points[j].last[k]);
  }
  return best;
}

bool TagScanCache::IsQuoteBalanced(std::string_view t, Position c, char quote) {
  c = std::clamp<Position>(c, 0, static_cast<Position>(t.size()));
  const std::size_t j = Reach(t, c - kLookAhead);
  const Position base = static_cast<Position>(j) * kInterval;
  if (const Position open = LastIn(t, base, c, '<'); open != -1) return !OddCount(t, open + 1, c, quote);
  return m_points[j].oddQuote[QuoteIndex(quote)] == OddCount(t, base, c, quote);
}

}  // namespace lumbrel
