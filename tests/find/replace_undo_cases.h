// SPDX-License-Identifier: GPL-3.0-or-later
// Undo after a replacement that is not undoable (Replace All): the older
// steps no longer fit the text, so the history is gone and Undo changes
// nothing; typing afterwards is undone as usual. Run on both surfaces.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "editor/edit_surface.h"
#include "find/find_replace.h"

namespace lumbrel::test {

struct ReplaceUndoCase {
  const char* name;
  const char* typed;       // typed one byte at a time into an empty text
  const char* find;
  const char* replace;
  const char* typedAfter;  // typed at the caret after the replacement
  const char* afterUndo;   // the text after one Undo
};

inline void PrintTo(const ReplaceUndoCase& c, std::ostream* os) { *os << c.name; }

inline const std::vector<ReplaceUndoCase>& ReplaceUndoCases() {
  static const std::vector<ReplaceUndoCase> cases = {
      {"LongerReplacement", "abc", "a", "xyz", "", "xyzbc"},
      {"WholeTextRemoved", "abc", "abc", "", "", ""},
      {"MiddleRemoved", "abc", "b", "", "", "ac"},
      {"TypingAfterwardsIsUndone", "abc", "b", "", "Q", "ac"},
  };
  return cases;
}

inline void RunReplaceUndo(CEditSurface& s, const ReplaceUndoCase& c) {
  for (const char* p = c.typed; *p; ++p) s.ReplaceSel(std::string(1, *p), true);
  ReplaceAll(s, c.find, c.replace, FR_MATCHCASE);
  for (const char* p = c.typedAfter; *p; ++p) s.ReplaceSel(std::string(1, *p), true);
  s.Undo();
  EXPECT_EQ(s.GetText(), c.afterUndo);
  // Nothing older is replayed at a stale position either.
  EXPECT_FALSE(s.CanUndo());
  s.Undo();
  EXPECT_EQ(s.GetText(), c.afterUndo);
}

}  // namespace lumbrel::test
