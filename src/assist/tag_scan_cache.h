// Checkpoints of the forward tag-context scan, kept on a surface so that
// ScanTagContext deep in a large text scans only from the nearest checkpoint
// before the caret instead of from the start. Attached to the surface on
// first use; every text change drops the checkpoints that depend on the
// changed bytes. The answers are always those of the scan from the start.
#pragma once

#include <string_view>
#include <vector>

#include "assist/tag_scanner.h"
#include "editor/edit_surface.h"

namespace lumbrel {

class TagScanCache : public TextChangeObserver {
 public:
  // Bytes between checkpoints: a call scans at most this much plus the
  // bytes since the last checkpoint it made.
  static constexpr Position kInterval = 4096;

  // The cache attached to `s`, attached now if it has none.
  static TagScanCache& For(const CEditSurface& s);

  // ScanTagContext(t, c), where t is the surface's current text.
  TagContext ScanTagContext(std::string_view t, Position c);

  void OnTextChanged(Position from) override;

  // Checkpoints held, the one at 0 included.
  std::size_t CheckpointCount() const { return m_states.size(); }

 private:
  // m_states[j] is the state after [0, j * kInterval) for a far caret. It
  // looks at the bytes up to three beyond that point (the "!--" after a "<").
  std::vector<ScanState> m_states{ScanState{}};
};

}  // namespace lumbrel
