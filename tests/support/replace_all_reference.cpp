// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/replace_all_reference.h"

#include <random>
#include <sstream>
#include <vector>

#include "find/find_replace.h"

namespace lumbrel::test {

namespace {

// Runs ReplaceAll and ReplaceAllMatchByMatch on two surfaces prepared alike and reports the first
// round in which they part. Describe turns all the compared state into one string, so a single
// comparison covers it and a failure can print both sides. Each round compares once after the
// replacing and once more after an Undo. One seeded engine drives every choice, so the seed and
// the round number in the message lead back to a failure within the same build.
std::string Describe(const CEditSurface& s) {
  std::ostringstream os;
  os << "text=\"" << s.GetText() << "\" sel=" << s.GetSel() << " insertion=" << s.GetInsertionStyle()
     << " modified=" << s.GetModify() << " canUndo=" << s.CanUndo() << " styles=";
  for (Position p = 0; p < s.GetTextLength(); ++p) os << s.GetStyleAt(p) << ' ';
  return os.str();
}

// Pieces dense in word edges, case pairs and a multibyte character.
std::string Pieces(std::mt19937& rng, int n) {
  static const char* const kPieces[] = {"a", "A", "b", "-", "_", " ", "あ", "\r\n", "\r", "\n", "\x81"};
  std::string t;
  // Pieces are joined without regard to their neighbours, so a "\r" followed by a "\n" becomes a
  // CR LF.
  for (int i = 0; i < n; ++i) t += kPieces[rng() % std::size(kPieces)];
  return t;
}

}  // namespace

std::string ReplaceAllDiffersFromMatchByMatch(const SurfaceMaker& make, int rounds, unsigned seed) {
  std::mt19937 rng(seed);
  for (int round = 0; round < rounds; ++round) {
    // One to three pieces, so the search text is never empty; the replacement below may be, which
    // turns the replacing into deleting.
    const std::string what = Pieces(rng, 1 + static_cast<int>(rng() % 3));
    std::string text = Pieces(rng, 1 + static_cast<int>(rng() % 24));
    // Matches side by side, where the replacement becomes the next one's edge.
    if (rng() % 2) text.insert(rng() % (text.size() + 1), what + what + (rng() % 2 ? what : ""));
    const std::string with = Pieces(rng, static_cast<int>(rng() % 4));
    const unsigned flags = (rng() % 2 ? FR_MATCHCASE : 0u) | (rng() % 2 ? FR_WHOLEWORD : 0u);
    const Position size = static_cast<Position>(text.size());
    // One round in three gets a tight limit, 0 to 9 bytes above the text's size. As the "b" goes
    // in before the limit is set, the text can already be one byte over it.
    const Position limit = rng() % 3 ? kTextLimit : size + static_cast<Position>(rng() % 10);
    const Position edit = static_cast<Position>(rng() % (size + 1));
    std::vector<std::pair<Selection, CharStyle>> styling;
    for (int i = 0; i < 3; ++i) {
      // The ends are drawn independently, so a range may be reversed, empty or cut through a
      // multibyte character.
      const Position a = static_cast<Position>(rng() % (size + 1)), b = static_cast<Position>(rng() % (size + 1));
      styling.push_back({{a, b}, kStyles[rng() % 4]});
    }
    const bool saved = rng() % 2;

    std::unique_ptr<CEditSurface> fast = make(), byMatch = make();
    // Both surfaces get the same steps in the same order, so a later difference points to the
    // replacing.
    for (CEditSurface* s : {fast.get(), byMatch.get()}) {
      s->SetText(text);
      for (const auto& [sel, style] : styling) {
        s->SetSel(sel.start, sel.end);
        s->SetSelectionStyle(style);
      }
      s->SetSel(edit, edit);
      s->ReplaceSel("b", true);  // a step to undo
      // Has to follow the edit above; in these rounds the flag then shows whether the replacing
      // itself modified the text.
      if (saved) s->SetModify(false);
      s->SetTextLimit(limit);
    }
    ReplaceAll(*fast, what, with, flags);
    ReplaceAllMatchByMatch(*byMatch, what, with, flags);
    const std::string context = "round " + std::to_string(round) + ": \"" + text + "\" find \"" + what +
                                "\" replace \"" + with + "\" flags " + std::to_string(flags) + " limit " +
                                std::to_string(limit) + "\n";
    if (Describe(*fast) != Describe(*byMatch))
      return context + "  one pass " + Describe(*fast) + "\n  by match " + Describe(*byMatch);
    // One call on each side, so both ways must also agree on how much a single step takes back.
    fast->Undo();
    byMatch->Undo();
    if (Describe(*fast) != Describe(*byMatch))
      return context + "after Undo\n  one pass " + Describe(*fast) + "\n  by match " + Describe(*byMatch);
  }
  return {};
}

}  // namespace lumbrel::test
