// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/scanner_forms.h"

#include <algorithm>
#include <string_view>

#include "assist/tag_scan_cache.h"
#include "assist/tag_scanner.h"
#include "support/recolor_reference.h"

namespace lumbrel::test {

using namespace std::string_view_literals;

// Edits a surface at random and checks that the scanner's surface forms keep giving the same
// answers as its forms over plain text. RandomEditsDiffer makes a few edits, moves the caret to
// several places and calls SurfaceFormsDiffer at each, which compares against a fresh copy of the
// text. The same surface is used through all rounds, so a checkpoint left stale by an edit can
// show up in any later probe. The caller's surface is left with the edited text and a moved caret.
std::string SurfaceFormsDiffer(const CEditSurface& s) {
  const std::string text(s.TextView());
  const Position c = s.GetSel().end;
  std::string d;
  auto check = [&](const char* name, const auto& got, const auto& want) {
    if (got != want) d += std::string(name) + " ";
  };
  // Only this form is held against the literal scan; the others are compared with their own
  // overloads over text.
  check("ScanTagContext", ScanTagContext(s), ScanTagContextLiteral(text, c));
  check("FindStrayOpenBracket", FindStrayOpenBracket(s), FindStrayOpenBracket(text, c));
  check("FindTokenStart", FindTokenStart(s), FindTokenStart(text, c));
  check("GetCurrentToken", GetCurrentToken(s), GetCurrentToken(text, c));
  check("IsDoubleQuoteBalanced", IsDoubleQuoteBalanced(s), IsDoubleQuoteBalanced(text, c));
  check("IsSingleQuoteBalanced", IsSingleQuoteBalanced(s), IsSingleQuoteBalanced(text, c));
  check("HasSpaceSinceOpenBracket", HasSpaceSinceOpenBracket(s), HasSpaceSinceOpenBracket(text, c));
  check("HasEqualsSinceSpace", HasEqualsSinceSpace(s), HasEqualsSinceSpace(text, c));
  return d;
}

std::string RandomScanText(std::mt19937& rng, std::size_t length) {
  // Repeated bytes are drawn more often: '-' has four places, and '<', '>' and '!' two each, so
  // comment markers come up by chance. The sv suffix keeps the NUL and the byte after it.
  static constexpr std::string_view kBytes = "<<>>!!---- \"'=/a\r\n\0\x80"sv;
  std::uniform_int_distribution<std::size_t> pick(0, kBytes.size() - 1);
  std::string t;
  for (std::size_t i = 0; i < length; ++i) t += kBytes[pick(rng)];
  return t;
}

std::string SparseScanText(std::mt19937& rng, std::size_t length) {
  // Has '>' but no '<', so within a run the bracket count can fall but not rise.
  static constexpr std::string_view kFiller = "aaaaaaaa\"'\r\n-!>"sv;
  constexpr std::size_t K = TagScanCache::kInterval;
  std::string t;
  while (t.size() < length) {
    t += RandomScanText(rng, rng() % 8);
    // Up to 3 * K - 1 bytes, enough to cross several checkpoints without a '<'.
    const std::size_t run = rng() % (3 * K);
    for (std::size_t i = 0; i < run; ++i) t += kFiller[rng() % kFiller.size()];
  }
  // The last piece may overshoot; cutting it gives exactly the length asked for.
  t.resize(length);
  return t;
}

std::string RandomEditsDiffer(CEditSurface& s, std::uint32_t seed, int rounds, bool sparse) {
  static constexpr std::string_view kMarkers[] = {"<!--", "-->", "<", ">", "\"", "'", "\r\n", "--", "!", " ", "="};
  constexpr Position K = TagScanCache::kInterval;
  std::mt19937 rng(seed);
  auto piece = [&](std::size_t n) { return sparse ? SparseScanText(rng, n) : RandomScanText(rng, n); };
  for (int round = 0; round < rounds; ++round) {
    Position edited = 0;
    for (int edits = 1 + static_cast<int>(rng() % 3); edits > 0; --edits) {
      const Position n = s.GetTextLength();
      // Half the edits within a few bytes of a multiple of the interval,
      // where checkpoints are made first.
      Position at = static_cast<Position>(rng() % (n + 1));
      // Rounds down to a multiple of K and shifts by -4 to +4. The clamp is needed at both ends:
      // an `at` below K rounds to 0 and may shift below it.
      if (rng() % 2) at = std::clamp<Position>(at / K * K + static_cast<Position>(rng() % 9) - 4, 0, n);
      // Noted before the kind of edit is drawn. An Undo may change the text elsewhere, and a
      // deletion may leave this past the end, so the probe clamps it again.
      edited = at;
      switch (rng() % 9) {
        case 0:
        case 1:
          s.SetSel(at, at);
          s.ReplaceSel(kMarkers[rng() % std::size(kMarkers)], true);
          break;
        case 2:
        case 3:
          s.SetSel(at, at);
          s.ReplaceSel(RandomScanText(rng, 1 + rng() % 6), true);
          break;
        case 4:
          s.SetSel(at, at);
          s.ReplaceSel(piece(1 + rng() % (2 * K)), true);
          break;
        case 5:
        case 6:
          // Takes 1 to 64 bytes, fewer at the end of the text; with `at` equal to n the selection
          // is empty and a marker is simply inserted.
          s.SetSel(at, std::min<Position>(n, at + 1 + static_cast<Position>(rng() % 64)));
          s.ReplaceSel(rng() % 2 ? "" : std::string(kMarkers[rng() % std::size(kMarkers)]), true);
          break;
        case 7:
          // Can remove more than two whole intervals in one step.
          s.SetSel(at, std::min<Position>(n, at + static_cast<Position>(rng() % (3 * K))));
          s.ReplaceSel("", true);
          break;
        default:
          if (s.CanUndo()) s.Undo();
          break;
      }
    }
    for (int probe = 0; probe < 6; ++probe) {
      const Position len = s.GetTextLength();
      Position c = 0;
      // Six probes go through the three kinds twice, so the place near the edit is asked again
      // after carets far from it.
      switch (probe % 3) {
        case 0:  // near the last edit, before the checkpoints after it are asked about
          c = std::clamp<Position>(edited + static_cast<Position>(rng() % 16) - 4, 0, len);
          break;
        case 1:  // anywhere
          c = static_cast<Position>(rng() % (len + 1));
          break;
        default:  // near the end, where typing happens
          c = std::max<Position>(0, len - static_cast<Position>(rng() % 16));
          break;
      }
      s.SetSel(c, c);
      // Each name in d ends with a space, so the message reads like "FindTokenStart differ: round
      // 3 caret 17 of 90".
      if (const std::string d = SurfaceFormsDiffer(s); !d.empty())
        return d + "differ: round " + std::to_string(round) + " caret " + std::to_string(c) + " of " +
               std::to_string(len);
    }
  }
  return {};
}

}  // namespace lumbrel::test
