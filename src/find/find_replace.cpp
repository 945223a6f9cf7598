// SPDX-License-Identifier: GPL-3.0-or-later
#include "find/find_replace.h"

#include <algorithm>
#include <span>

#include "editor/char_steps.h"

namespace lumbrel {

namespace {

std::optional<CEditSurface::Match> Search(const CEditSurface& s, std::string_view what, Position from,
                                          unsigned flags) {
  return s.FindText(what, from, (flags & FR_MATCHCASE) != 0, (flags & FR_WHOLEWORD) != 0);
}

// The selection that selecting range r makes: its ends taken outwards off
// the inside of CR LF pairs and characters.
Selection SelectionOfRange(const CEditSurface& s, const CEditSurface::Match& r) {
  const std::string_view t = s.TextView();
  return OnCharacters(Selection{r.start, r.end}, [&](Position p) { return Nearby::Of(t, p); });
}

}  // namespace

std::string CutAtCharBoundary(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return std::string(text);
  // text[n] is the first byte left out, and it exists because text is longer than maxBytes.
  // Cutting the bytes 61 C3 A9 at 2 looks at A9, steps back to C3 at index 1 and returns just 61.
  std::size_t n = maxBytes;
  // Back off over continuation bytes to the lead byte of the character that
  // straddles the cut, and leave that character out.
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return std::string(text.substr(0, n));
}

// With a limit of 5, "abcd" edited to "abXYZcd" has prefix 2 and suffix 2, so 1 byte of "XYZ"
// fits: the result is "abXcd" with the caret at 3.
FittedEdit FitEdit(std::string_view before, std::string_view after, std::size_t maxBytes) {
  if (after.size() <= maxBytes) return {std::string(after), after.size()};
  const auto isTrail = [&](std::size_t i) {
    return i < after.size() && (static_cast<unsigned char>(after[i]) & 0xC0) == 0x80;
  };
  const std::size_t common = std::min(before.size(), after.size());
  std::size_t prefix = 0;
  while (prefix < common && before[prefix] == after[prefix]) ++prefix;
  while (prefix > 0 && isTrail(prefix)) --prefix;
  std::size_t suffix = 0;
  // Limited to what the prefix left over, so no byte counts twice: "aa" to "aaa" gives prefix 2,
  // suffix 0 and the insertion "a".
  while (suffix < common - prefix &&
         before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
    ++suffix;
  while (suffix > 0 && isTrail(after.size() - suffix)) --suffix;
  const std::string_view inserted = after.substr(prefix, after.size() - prefix - suffix);
  const std::size_t kept = prefix + suffix;
  // The sizes are unsigned, so subtracting a larger kept would wrap to a huge room.
  const std::size_t room = kept < maxBytes ? maxBytes - kept : 0;
  std::string text(after.substr(0, prefix));
  text += CutAtCharBoundary(inserted, room);
  const std::size_t caret = text.size();
  text += after.substr(after.size() - suffix);
  // The text before the edit was already too long: cut the whole.
  if (text.size() > maxBytes) text = CutAtCharBoundary(text, maxBytes);
  return {text, std::min(caret, text.size())};
}

void FindReplaceState::Open(CEditSurface& s, FindDialogFactory& f, FindDialogKind kind) {
  if (m_bFindDialogOpen) return;
  m_pFindDialog = f.CreateFindDialog(kind, CutAtCharBoundary(s.GetSelText(), kFindTextMaxBytes));
  // A dialog that could not be made is not open: the next command tries again.
  m_bFindDialogOpen = m_pFindDialog != nullptr;
}

int FindReplaceState::OnFindReplace(CEditSurface& s) {
  if (!m_pFindDialog) return 1;
  const unsigned flags = m_pFindDialog->GetFlags();
  // Tested before the presses: the dialog is closing, so its pointer is dropped and the next
  // command can open a new one.
  if (flags & FR_DIALOGTERM) {
    m_bFindDialogOpen = false;
    m_pFindDialog = nullptr;
  } else if (flags & FR_FINDNEXT) {
    FindNext(s, m_pFindDialog->GetFindString(), flags);
  } else if (flags & FR_REPLACEALL) {
    ReplaceAll(s, m_pFindDialog->GetFindString(), m_pFindDialog->GetReplaceString(), flags);
  } else if (flags & FR_REPLACE) {
    ReplaceOne(s, m_pFindDialog->GetFindString(), m_pFindDialog->GetReplaceString(), flags);
  }
  return 1;
}

void FindNext(CEditSurface& s, std::string_view what, unsigned flags) {
  if (what.empty()) return;
  const Selection sel = s.GetSel();
  // Starting at the selection's end steps past the match found last time. The search does not
  // wrap, and a miss leaves the selection as it was.
  if (const auto m = Search(s, what, sel.end, flags))
    s.SetSel(m->start, m->end);
  else
    s.ShowMessage(std::string(kSearchFinishedMessage));
}

void ReplaceOne(CEditSurface& s, std::string_view what, std::string_view with, unsigned flags) {
  if (what.empty()) return;
  Selection sel = s.GetSel();
  // Exact bytes, whatever the match-case box says. Selecting a match that
  // holds only part of a CR LF pair or a character takes that whole, so the
  // selection counts as the match it was made from, and exactly the match's
  // bytes are replaced.
  if (const auto m = s.FindText(what, sel.start, true, false); m && SelectionOfRange(s, *m) == sel) {
    s.ReplaceRanges(std::span<const CEditSurface::Match>(&*m, 1), with);
    sel.start = m->start;
  }
  if (const auto m = Search(s, what, sel.start, flags))
    s.SetSel(m->start, m->end);
  else
    s.ShowMessage(std::string(kSearchFinishedMessage));
}

}  // namespace lumbrel
