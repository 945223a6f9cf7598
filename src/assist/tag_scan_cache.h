// SPDX-License-Identifier: GPL-3.0-or-later
// Checkpoints of what the keystroke checks learn walking through the text:
// the forward tag-context scan's state, the last "<", space, "=" and "/", and
// the parity of each quote since that "<". Kept on a surface so that a
// question deep in a large text looks only at the bytes from the nearest
// checkpoint before the caret instead of at the whole text before it.
// Attached to the surface on first use. An edit drops the checkpoints that
// read its bytes; those after it move with the text and are put right, on
// the next question beyond them, from the state the scan reaches at the
// first of them. The answers are always those of the (text, caret) forms in
// tag_scanner.h.
#pragma once

#include <string_view>
#include <vector>

#include "assist/tag_scanner.h"
#include "editor/edit_surface.h"

namespace lumbrel {

class TagScanCache : public TextChangeObserver {
 public:
  // Bytes between checkpoints (up to twice this after an edit): a call
  // scans at most that much plus the bytes since the last checkpoint it
  // made.
  static constexpr Position kInterval = 4096;

  // The bytes whose last position a checkpoint keeps, as a set of flags.
  enum Mark : unsigned { kOpenBracket = 1, kSpace = 2, kEquals = 4, kSlash = 8 };

  // The cache attached to `s`, attached now if it has none.
  static TagScanCache& For(const CEditSurface& s);

  // ScanTagContext(t, c), where t is the surface's current text (or the
  // part of it before c).
  TagContext ScanTagContext(std::string_view t, Position c);
  // The nearest position before c holding one of the `marks` bytes, or -1.
  Position LastOf(std::string_view t, Position c, unsigned marks);
  // Whether the count of `quote` ('"' or '\'') between the last "<" before c
  // (or the start) and c is even.
  bool IsQuoteBalanced(std::string_view t, Position c, char quote);

  // Makes the checkpoints up to the end of `t`, so that the first question
  // anywhere after a jump scans at most one interval.
  void Fill(std::string_view t);

  void OnTextChanged(const TextChange& change) override;

  // Checkpoints held, the one at 0 and those still to be put right included.
  std::size_t CheckpointCount() const { return m_points.size() + m_moved.size(); }
  // Those still to be put right after an edit before them.
  std::size_t MovedCount() const { return m_moved.size(); }

 private:
  static constexpr int kMarkCount = 4;
  // What is known at `pos`. The scan state looks at the bytes up to three
  // beyond it (the "!--" after a "<") and the scan on from it at two before
  // it (the "--" before a ">"); the rest only at the bytes before it.
  struct Checkpoint {
    Position pos = 0;
    ScanState scan;
    Position comment = -1;                         // the marker that set scan.inComment
    Position last[kMarkCount] = {-1, -1, -1, -1};  // by bit of Mark
    bool oddQuote[2] = {false, false};             // '"', '\''
  };

  // The index of the checkpoint to start from for a question whose scan
  // state would be needed at `target`, made up to there if missing.
  std::size_t Reach(std::string_view t, Position target);
  // Puts the moved checkpoints right and makes them current.
  void Rejoin(std::string_view t);
  Position MovedHead() const;
  Checkpoint Moved(const Checkpoint& c) const;
  static Checkpoint Next(const Checkpoint& at, std::string_view t, Position to);
  // q lies after `fresh` and holds what the scan from `old` gave over the
  // bytes between: what q took over from before that position now comes
  // from `fresh`. Neither the depth's change nor a marker depends on the
  // state the scan starts from.
  static void Rebase(Checkpoint& q, const Checkpoint& old, const Checkpoint& fresh);

  // Right for the text as it is, in order; the first is at 0.
  std::vector<Checkpoint> m_points{Checkpoint{}};
  // After an edit: the checkpoints beyond it, last first, with positions
  // m_shift behind the text's. The first of them (back()) holds what it held
  // before the edit; each later one what the scan from that gives over the
  // bytes between, which the edit left alone.
  std::vector<Checkpoint> m_moved;
  Position m_shift = 0;
};

}  // namespace lumbrel
