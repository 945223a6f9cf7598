// SPDX-License-Identifier: GPL-3.0-or-later
// Find and replace over CEditSurface, driven by the presses a modeless find
// or find-and-replace dialog reports. Each view keeps one FindReplaceState;
// the dialog itself is the Qt layer's, seen here through FindReplaceDialog.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "editor/edit_surface.h"

namespace lumbrel {

// The dialog's flags; the two option bits double as the search options.
enum FindReplaceFlags : unsigned {
  FR_DOWN = 0x1,
  FR_WHOLEWORD = 0x2,
  FR_MATCHCASE = 0x4,
  FR_FINDNEXT = 0x8,
  FR_REPLACE = 0x10,
  FR_REPLACEALL = 0x20,
  FR_DIALOGTERM = 0x40,
  FR_HIDEUPDOWN = 0x4000,
};

// The dialog's buffers hold 127 bytes of text each.
inline constexpr std::size_t kFindTextMaxBytes = 127;

inline constexpr std::string_view kSearchFinishedMessage = "検索が終了しました";
inline constexpr std::string_view kNoMatchMessage = "該当する文字列はありません";

// At most maxBytes of text, cut before a UTF-8 character that would not fit
// whole.
std::string CutAtCharBoundary(std::string_view text, std::size_t maxBytes);

// A field holding at most maxBytes: `before` became `after` by one edit
// (typing, pasting, deleting). Keeps as much of the inserted text as fits in
// whole characters, as a limited text field does; `caret` is the byte
// offset just after what was kept.
struct FittedEdit {
  std::string text;
  std::size_t caret;
};
FittedEdit FitEdit(std::string_view before, std::string_view after, std::size_t maxBytes);

// What the find logic reads from the dialog on each notification.
class FindReplaceDialog {
 public:
  virtual ~FindReplaceDialog() = default;
  virtual std::string GetFindString() const = 0;
  virtual std::string GetReplaceString() const = 0;
  // The option bits and the bit of the press being reported.
  virtual unsigned GetFlags() const = 0;
};

enum class FindDialogKind { Find, Replace };

// Makes and shows a modeless dialog; the dialog lives until it reports
// FR_DIALOGTERM. May return nullptr when it could not be made.
class FindDialogFactory {
 public:
  virtual ~FindDialogFactory() = default;
  virtual FindReplaceDialog* CreateFindDialog(FindDialogKind kind, const std::string& findText) = 0;
};

struct FindReplaceState {
  FindReplaceDialog* m_pFindDialog = nullptr;  // not owned
  bool m_bFindDialogOpen = false;

  // Find or Replace: opens a dialog unless one of this view is open, with
  // the selection (cut to 127 bytes) as find text.
  void OnEditFind(CEditSurface& s, FindDialogFactory& f) { Open(s, f, FindDialogKind::Find); }
  void OnEditReplace(CEditSurface& s, FindDialogFactory& f) { Open(s, f, FindDialogKind::Replace); }

  // A press reported by m_pFindDialog. Returns 1, as the message handler does.
  int OnFindReplace(CEditSurface& s);

 private:
  void Open(CEditSurface& s, FindDialogFactory& f, FindDialogKind kind);
};

// The three actions, for callers that hold the texts themselves. An empty
// find text does nothing: an empty search would never end.
void FindNext(CEditSurface& s, std::string_view what, unsigned flags);
void ReplaceAll(CEditSurface& s, std::string_view what, std::string_view with, unsigned flags);
// Replace All one match at a time, each selected and replaced in turn: what
// ReplaceAll does in one pass, and its way where a match or the caret after
// a replacement could fall inside a character or a CR LF pair, which the
// selection would move off.
void ReplaceAllMatchByMatch(CEditSurface& s, std::string_view what, std::string_view with, unsigned flags);
void ReplaceOne(CEditSurface& s, std::string_view what, std::string_view with, unsigned flags);

}  // namespace lumbrel
