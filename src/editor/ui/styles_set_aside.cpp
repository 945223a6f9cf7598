// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ui/styles_set_aside.h"

#include <cstring>
#include <span>

#include "assist/recolor.h"
#include "file/freed_memory.h"
#include "editor/ui/html_edit.h"

namespace lumbrel {

namespace {

// Compares the control's style bytes with a fresh recolour window by window, so no second full
// copy of the styles is needed.
bool AreThoseOfARecolour(CHtmlEdit& edit) {
  bool same = true;
  ComputeRecolorStylesInWindows(edit.TextView(), kRecolorWindow,
                                [&](std::size_t start, std::span<const StyleId> styles) {
                                  // Once a difference is found, the remaining windows are passed
                                  // over.
                                  if (!same) return;
                                  // Ids are the control's style numbers.
                                  const char* want = reinterpret_cast<const char*>(styles.data());
                                  const auto from = static_cast<Position>(start);
                                  edit.ReadStyles(from, from + static_cast<Position>(styles.size()),
                                                  [&](std::span<const char> have) {
                                                    same = std::memcmp(have.data(), want, have.size()) == 0;
                                                    // A window may arrive in several spans; want moves
                                                    // along with them.
                                                    want += have.size();
                                                    return same;
                                                  });
                                });
  return same;
}

}  // namespace

StylesSetAside::StylesSetAside(CHtmlEdit& edit) : m_edit(edit) {
  const Position length = edit.GetTextLength();
  if (length == 0) return;
  if (!AreThoseOfARecolour(edit)) {
    // The runs are read before SCI_HOLDSTYLES 0 below, while the control still has its styles to
    // read.
    m_runs.emplace();
    edit.ReadStyles(0, length, [&](std::span<const char> styles) {
      m_runs->Append(styles);
      return true;
    });
  }
  edit.SendScintilla(QsciScintillaBase::SCI_HOLDSTYLES, 0UL);
  ReturnFreedMemory();
}

StylesSetAside::~StylesSetAside() {
  if (m_forgotten) return;
  // Styles must be held again before either branch writes them. No runs means a recolour gives
  // back the same styles, or that the text was empty.
  m_edit.SendScintilla(QsciScintillaBase::SCI_HOLDSTYLES, 1UL);
  if (m_runs)
    m_edit.PutStyles(0, *m_runs);
  else
    ApplyRecolorStyles(m_edit);
}

}  // namespace lumbrel
