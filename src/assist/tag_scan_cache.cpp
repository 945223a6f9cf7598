// SPDX-License-Identifier: GPL-3.0-or-later
#include "assist/tag_scan_cache.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>

namespace lumbrel {

namespace {
// How many bytes after a checkpoint its state has looked at, and before it
// the scan on from it looks at.
constexpr Position kLookAhead = 3;
constexpr Position kLookBack = 2;
// Index k here is bit k of Mark and slot k of Checkpoint::last; Next relies on slot 0 being "<".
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

void TagScanCache::OnTextChanged(const TextChange& change) {
  if (change.removed == 0 && change.inserted == 0) return;
  const Position end = change.from + change.removed;
  // Checkpoint p stands while the bytes it saw, [0, p + 3), are untouched.
  // The scan on from p reads the bytes from p - 2: beyond the edit, it reads
  // what it read before, and p moves with the text.
  const auto stands = [&](const Checkpoint& p) { return p.pos + kLookAhead <= change.from; };
  const auto beyond = [&](Position pos) { return pos - kLookBack >= end; };
  const auto fallen = std::partition_point(m_points.begin() + 1, m_points.end(), stands);
  if (m_moved.empty()) {
    const auto first =
        std::partition_point(fallen, m_points.end(), [&](const Checkpoint& p) { return !beyond(p.pos); });
    m_moved.assign(std::make_reverse_iterator(m_points.end()), std::make_reverse_iterator(first));
    m_shift = 0;
  } else {
    // An edit among the moved ones keeps those beyond it and lets the others
    // go: the scan from the first kept one still gives the rest.
    while (!m_moved.empty() && !beyond(m_moved.back().pos + m_shift)) m_moved.pop_back();
  }
  m_points.erase(fallen, m_points.end());
  m_shift = m_moved.empty() ? 0 : m_shift + change.inserted - change.removed;
}

Position TagScanCache::MovedHead() const {
  return m_moved.empty() ? std::numeric_limits<Position>::max() : m_moved.back().pos + m_shift;
}

TagScanCache::Checkpoint TagScanCache::Moved(const Checkpoint& c) const {
  Checkpoint m = c;
  m.pos += m_shift;
  m.comment += m_shift;
  for (Position& p : m.last) p += m_shift;
  return m;
}

void TagScanCache::Rebase(Checkpoint& q, const Checkpoint& old, const Checkpoint& fresh) {
  const Position at = fresh.pos;
  q.scan.depth += fresh.scan.depth - old.scan.depth;
  if (q.comment < at) {
    q.scan.inComment = fresh.scan.inComment;
    q.comment = fresh.comment;
  }
  if (q.last[0] < at)
    for (int i = 0; i < 2; ++i) q.oddQuote[i] ^= old.oddQuote[i] != fresh.oddQuote[i];
  for (int k = 0; k < kMarkCount; ++k)
    if (q.last[k] < at) q.last[k] = fresh.last[k];
}

void TagScanCache::Rejoin(std::string_view t) {
  // Up to two intervals before the first moved one stay without a new
  // checkpoint: edits there, again and again, would otherwise make one each.
  const Position head = MovedHead();
  while (m_points.back().pos + 2 * kInterval < head)
    m_points.push_back(Next(m_points.back(), t, m_points.back().pos + kInterval));
  const Checkpoint old = m_moved.back();
  const Checkpoint fresh = Next(m_points.back(), t, head);
  m_moved.pop_back();
  m_points.reserve(m_points.size() + 1 + m_moved.size());
  m_points.push_back(fresh);
  for (auto it = m_moved.rbegin(); it != m_moved.rend(); ++it) {
    Checkpoint q = Moved(*it);
    Rebase(q, old, fresh);
    m_points.push_back(q);
  }
  m_moved.clear();
  m_shift = 0;
}

TagScanCache::Checkpoint TagScanCache::Next(const Checkpoint& at, std::string_view t, Position to) {
  const Position pos = at.pos;
  Checkpoint next = at;
  next.pos = to;
  if (const Position marker = AdvanceScan(next.scan, t, pos, to); marker != -1) next.comment = marker;
  for (int k = 0; k < kMarkCount; ++k)
    if (const Position i = LastIn(t, pos, to, kMarkBytes[k]); i != -1) next.last[k] = i;
  for (const char quote : {'"', '\''}) {
    bool& odd = next.oddQuote[QuoteIndex(quote)];
    if (next.last[0] >= pos)
      odd = OddCount(t, next.last[0] + 1, to, quote);
    else
      odd ^= OddCount(t, pos, to, quote);
  }
  return next;
}

std::size_t TagScanCache::Reach(std::string_view t, Position target) {
  target = std::max<Position>(target, 0);
  if (MovedHead() <= target) Rejoin(t);
  // Made up to the moved ones, never over them.
  const Position stop = MovedHead();
  while (true) {
    const Position next = m_points.back().pos + kInterval;
    if (next > target || next >= stop) break;
    m_points.push_back(Next(m_points.back(), t, next));
  }
  const auto after = std::partition_point(m_points.begin(), m_points.end(),
                                          [&](const Checkpoint& p) { return p.pos <= target; });
  return static_cast<std::size_t>(after - m_points.begin()) - 1;
}

void TagScanCache::Fill(std::string_view t) { Reach(t, static_cast<Position>(t.size()) - kLookAhead); }

TagContext TagScanCache::ScanTagContext(std::string_view t, Position c) {
  c = std::clamp<Position>(c, 0, static_cast<Position>(t.size()));
  const Position target = std::max<Position>(c - kLookAhead, 0);
  const std::size_t j = Reach(t, target);
  ScanState state = m_points[j].scan;
  AdvanceScan(state, t, m_points[j].pos, target);
  return FinishScan(state, t, c);
}

Position TagScanCache::LastOf(std::string_view t, Position c, unsigned marks) {
  c = std::clamp<Position>(c, 0, static_cast<Position>(t.size()));
  const std::size_t j = Reach(t, c - kLookAhead);
  const Position base = m_points[j].pos;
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
  const Position base = m_points[j].pos;
  if (const Position open = LastIn(t, base, c, '<'); open != -1) return !OddCount(t, open + 1, c, quote);
  return m_points[j].oddQuote[QuoteIndex(quote)] == OddCount(t, base, c, quote);
}

}  // namespace lumbrel
