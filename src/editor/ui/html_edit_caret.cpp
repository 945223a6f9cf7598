// SPDX-License-Identifier: GPL-3.0-or-later
// Where CHtmlEdit's caret and anchor may rest, by the same rules as the
// in-memory surface (editor/char_steps.h): never inside a CR LF pair or a
// character, and Backspace and Delete take one step, a byte that is not
// UTF-8 by itself. The control steps over such bytes as it likes, and an
// edit can join a CR and an LF, or a character's bytes, around the caret.
#include "editor/char_steps.h"
#include "editor/ui/html_edit.h"

namespace lumbrel {

Nearby CHtmlEdit::NearbyOf(Position p) const {
  // Only the few bytes around p: reading the whole text would move the gap.
  return Nearby::Of(p, GetTextLength(), [this](Position from, Position to) {
    m_nearbyBytes = GetTextRange(from, to);
    return std::string_view(m_nearbyBytes);
  });
}

void CHtmlEdit::KeepSelectionOnCharacters() {
  const auto anchor = static_cast<Position>(Send(SCI_GETANCHOR));
  const auto caret = static_cast<Position>(Send(SCI_GETCURRENTPOS));
  const Selection sel{std::min(anchor, caret), std::max(anchor, caret)};
  const Selection on = OnCharacters(sel, [this](Position p) { return NearbyOf(p); });
  if (on == sel) return;
  // SCI_SETSELECTION (caret, anchor), not SCI_SETSEL: no copy for the X selection.
  if (anchor <= caret) Send(SCI_SETSELECTION, on.end, on.start);
  else Send(SCI_SETSELECTION, on.start, on.end);
}

void CHtmlEdit::SelectStepToDelete(bool backward) {
  const Selection sel = GetSel();
  if (sel.start != sel.end) return;
  const Nearby n = NearbyOf(sel.start);
  if (backward) {
    if (const Position step = StepBefore(n)) Send(SCI_SETSELECTION, sel.start - step, sel.start);
  } else {
    if (const Position step = StepAfter(n)) Send(SCI_SETSELECTION, sel.start + step, sel.start);
  }
}

}  // namespace lumbrel
