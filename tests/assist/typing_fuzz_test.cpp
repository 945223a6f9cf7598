// SPDX-License-Identifier: GPL-3.0-or-later
// Random typing into the in-memory surface with the keystroke handler and the
// completion list, checking after every key what must always hold. Seeded,
// and bounded in time: LUMBREL_FUZZ_SECONDS (default 25) and LUMBREL_FUZZ_SEED
// choose how long and where to start; a failure prints the seed and keys.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <random>
#include <sstream>

#include "assist/recolor.h"
#include "assist/tag_scan_cache.h"
#include "editor/virtual_keys.h"
#include "support/memory_keyboard.h"
#include "support/recolor_reference.h"
#include "support/scanner_forms.h"
#include "support/styled_text.h"
#include "support/temp_dir.h"

namespace lumbrel::test {
namespace {

double EnvNumber(const char* name, double fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atof(v) : fallback;
}

// The keys a person types into HTML, weighted towards the ones the handler
// treats specially.
const std::vector<Key>& KeyAlphabet() {
  static const std::vector<Key> keys = [] {
    std::vector<Key> k;
    for (const char* s : {"<", ">", "=", "-", "\"", "'", " ", "!", "/", "a", "b", "t", "A", "H", "1"})
      for (const Key& key : ParseKeys(s)) k.push_back(key);
    for (const char* s : {"{Enter}", "{BS}", "{Del}", "{Esc}", "{Left}", "{Right}", "{Up}", "{Down}",
                          "{Home}", "{End}", "{Tab}", "日", "ｱ"})
      for (const Key& key : ParseKeys(s)) k.push_back(key);
    return k;
  }();
  return keys;
}

std::string Describe(const Key& k) {
  std::ostringstream os;
  os << "[" << k.virtualKey << "/" << k.character << "]";
  return os.str();
}

// What must hold after every key; empty when all is well.
std::string CheckInvariants(MemoryKeystrokeRig& rig) {
  const CEditSurface& s = rig.surface;
  const Position len = s.GetTextLength();
  const Selection sel = s.GetSel();
  if (sel.start < 0 || sel.start > sel.end || sel.end > len) return "selection outside the text";
  for (Position i = 0; i < len; ++i)
    if (!StyleIdOf(s.GetStyleAt(i))) return "a byte without one of the four styles at " + std::to_string(i);
  if ((rig.handler.popupMode() != PM_NONE) != rig.popup.IsShown())
    return std::string("popup mode ") + ModeName(rig.handler.popupMode()) + " but the popup is " +
           (rig.popup.IsShown() ? "shown" : "hidden");
  if (!rig.popup.IsShown() && rig.popup.GetCount() != 0) return "a hidden popup with rows";

  const std::string text = s.GetText();
  MemorySurface literal(text);
  RecolorAllLiteral(literal);
  const std::vector<StyleId> fast = ComputeRecolorStyles(text);
  std::vector<StyleId> slow(text.size());
  for (Position i = 0; i < len; ++i) slow[i] = *StyleIdOf(literal.GetStyleAt(i));
  if (fast != slow)
    return "recolour differs from the literal passes:\n  fast " + StyledText(text, fast) +
           "\n  slow " + StyledText(text, slow);
  if (const std::string d = SurfaceFormsDiffer(s); !d.empty()) return "the cached scanner differs: " + d;
  return {};
}

TEST(TypingFuzz, RandomKeysKeepEveryInvariant) {
  const double seconds = EnvNumber("LUMBREL_FUZZ_SECONDS", 25);
  const auto firstSeed = static_cast<std::uint64_t>(EnvNumber("LUMBREL_FUZZ_SEED", 1));
  ScopedCurrentDir cwd(TestFilesDir());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  const auto& alphabet = KeyAlphabet();

  std::uint64_t sequences = 0, keys = 0;
  for (std::uint64_t seed = firstSeed; std::chrono::steady_clock::now() < deadline; ++seed) {
    std::mt19937_64 rng(seed);
    MemoryKeystrokeRig rig;
    rig.surface.onMessage = [](const std::string&) {};  // message boxes are answered with OK
    // Every other sequence types after a long opening, so the keys ask the
    // scanner's checkpoints about bytes far behind the caret.
    if (seed % 2 == 0) {
      static const char* const kOpenings[] = {"<a ", "<!-- ", "<p title=\"x", "<b>"};
      std::string opening = kOpenings[rng() % 4];
      const std::size_t filler = TagScanCache::kInterval + rng() % (3 * TagScanCache::kInterval);
      for (std::size_t i = 0; i < filler; ++i) opening += i % 61 == 60 ? '\n' : static_cast<char>('a' + i % 26);
      rig.surface.SetText(opening);
      rig.surface.SetSel(-1, -1);
    }
    std::string typed;
    const int length = 1 + static_cast<int>(rng() % 120);
    for (int n = 0; n < length; ++n) {
      const unsigned action = rng() % 100;
      if (action < 3 && rig.popup.IsShown() && rig.popup.GetCount() > 0) {
        // A double-click on a row posts an Enter.
        const int row = static_cast<int>(rng() % rig.popup.GetCount());
        rig.popup.OnRowClicked(row);
        rig.popup.OnDblclkList();
        rig.keyboard.DeliverPosted();
        typed += "[dblclick " + std::to_string(row) + "]";
      } else {
        // Each colour dialog is answered OK with a random colour or cancelled.
        std::vector<std::optional<COLORREF>> answers;
        for (int a = 0; a < 2; ++a)
          answers.push_back(rng() % 2 ? std::optional<COLORREF>(rng() & 0xFFFFFF) : std::nullopt);
        rig.colors.Answer(answers);
        const Key& k = alphabet[rng() % alphabet.size()];
        rig.keyboard.Press(k);
        typed += Describe(k);
      }
      ++keys;
      const std::string problem = CheckInvariants(rig);
      ASSERT_TRUE(problem.empty()) << problem << "\nseed " << seed << ", keys " << typed
                                   << "\ntext " << StyledText(rig.surface);
    }
    ++sequences;
  }
  std::cout << "typing fuzz: " << sequences << " key sequences, " << keys << " keys, from seed "
            << firstSeed << "\n";
  RecordProperty("sequences", static_cast<int>(sequences));
}

}  // namespace
}  // namespace lumbrel::test
