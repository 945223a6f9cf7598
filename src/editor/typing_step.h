// SPDX-License-Identifier: GPL-3.0-or-later
// The undo step a person makes while typing: characters typed one after
// another (and the characters of one input-method commit) are undone
// together. Anything else ends the step: the caret moved by a key or the
// mouse, a deletion, a paste, a command or a replacement the typing
// assistant makes (its own step), an undo, a save.
#pragma once

#include "editor/edit_surface.h"

namespace lumbrel {

class TypingStep {
 public:
  // Whether text typed over sel goes on with the step before it.
  bool Continues(Selection sel) const { return m_open && sel.start == sel.end && sel.start == m_end; }
  // Text was typed and the caret is now at caret, at the end of the step.
  void Typed(Position caret) {
    m_open = true;
    m_end = caret;
  }
  void End() { m_open = false; }

 private:
  bool m_open = false;
  Position m_end = 0;
};

}  // namespace lumbrel
