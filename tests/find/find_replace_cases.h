// SPDX-License-Identifier: GPL-3.0-or-later
// Find and replace as a table: start text with marks ("|" caret, "[" "]"
// selection), the dialog's texts, the presses with their option bits, and
// the expected text with marks and message boxes. Run against the in-memory
// surface and the Qt text control alike.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "find/find_replace.h"

namespace lumbrel::test {

struct FindCase {
  const char* name;
  const char* start;
  const char* find;
  const char* replace;
  std::vector<unsigned> presses;  // dialog flags at each notification
  const char* expected;
  std::vector<std::string> messages = {};
};

// Test lists show the case's name, not its bytes.
inline void PrintTo(const FindCase& c, std::ostream* os) { *os << c.name; }

inline const std::string kFinished{kSearchFinishedMessage};
inline const std::string kNoMatch{kNoMatchMessage};

inline const std::vector<FindCase>& FindCases() {
  static const std::vector<FindCase> cases = {
      // Find Next
      {"NextSkipsTheSelectedMatch", "[abc] abc", "abc", "", {FR_FINDNEXT}, "abc [abc]"},
      {"NextAfterLastMatchDoesNotWrap", "abc [abc] x", "abc", "", {FR_FINDNEXT}, "abc [abc] x", {kFinished}},
      {"NextFromCaretAtEnd", "abc|", "abc", "", {FR_FINDNEXT}, "abc|", {kFinished}},
      {"NextIgnoresCaseWhenAsked", "|x ABC", "abc", "", {FR_FINDNEXT}, "x [ABC]"},
      {"NextMatchCase", "|x ABC abc", "abc", "", {FR_FINDNEXT | FR_MATCHCASE}, "x ABC [abc]"},
      {"NextWholeWordSkipsInsideWord", "|xabcx abc", "abc", "", {FR_FINDNEXT | FR_WHOLEWORD}, "xabcx [abc]"},
      {"NextWholeWordNotFound", "|xabcx", "abc", "", {FR_FINDNEXT | FR_WHOLEWORD}, "|xabcx", {kFinished}},
      {"NextTwiceWalksForward", "|a.a.a", "a", "", {FR_FINDNEXT, FR_FINDNEXT}, "a.[a].a"},
      {"NextMultibyte", "|日本 日本", "日本", "", {FR_FINDNEXT, FR_FINDNEXT}, "日本 [日本]"},
      {"NextAcrossLineBreak", "|x\r\nab", "\r\na", "", {FR_FINDNEXT}, "x[\r\na]b"},
      // Replace All
      {"AllNoMatch", "a|bc", "z", "Q", {FR_REPLACEALL}, "a|bc", {kNoMatch}},
      {"AllReplacementHoldsFindText", "|aaa", "a", "aa", {FR_REPLACEALL}, "aaaaaa|"},
      {"AllResumesAfterReplacement", "|aaaa", "aa", "a", {FR_REPLACEALL}, "aa|"},
      {"AllStartsAtTextStartNotCaret", "ab ab a|b", "ab", "X", {FR_REPLACEALL}, "X X X|"},
      {"AllIgnoresCaseWhenAsked", "|ABC abc", "abc", "x", {FR_REPLACEALL}, "x x|"},
      {"AllMatchCase", "|ABC abc", "abc", "x", {FR_REPLACEALL | FR_MATCHCASE}, "ABC x|"},
      {"AllWholeWord", "|abc xabc abc", "abc", "Q", {FR_REPLACEALL | FR_WHOLEWORD}, "Q xabc Q|"},
      // The next match starts where the replacement ends: its word edge is
      // the replacement's last byte.
      {"AllWholeWordSeesTheReplacementBefore", "|a-a-", "a-", "x", {FR_REPLACEALL | FR_WHOLEWORD}, "x|a-"},
      {"AllWithEmptyReplacement", "|a-b-c", "-", "", {FR_REPLACEALL}, "ab|c"},
      {"AllMultibyte", "|あいあ", "あ", "ん", {FR_REPLACEALL}, "んいん|"},
      // A match holding one byte of a CR LF pair replaces that byte alone.
      {"AllTheCROfAPairKeepsTheLF", "|\r\n", "\r", "x", {FR_REPLACEALL}, "x|\n"},
      {"AllTheCROfAPairByNothing", "|\r\n", "\r", "", {FR_REPLACEALL}, "|\n"},
      {"AllTheLFOfAPair", "|a\r\nb", "\n", "", {FR_REPLACEALL}, "a\r|b"},
      // Removing the first CR makes a pair of the next: its CR is still a match.
      {"AllLoneCRThenAPair", "|\r\r\n", "\r", "", {FR_REPLACEALL}, "|\n"},
      // The caret never rests inside the pair a replacement makes.
      {"AllMakesAPairAroundTheCaret", "|x\n", "x", "\r", {FR_REPLACEALL}, "|\r\n"},
      // Replace
      {"ReplaceSelectionThenSelectNext", "[abc] abc", "abc", "Q", {FR_REPLACE}, "Q [abc]"},
      {"ReplaceSearchesFromInsertedText", "[a] a", "a", "ab", {FR_REPLACE}, "[a]b a"},
      {"ReplaceNothingWhenSelectionDiffers", "ab[c a]bc", "abc", "Q", {FR_REPLACE}, "abc [abc]"},
      {"ReplaceFromCaretSelectsFirstMatch", "x|yz abc", "abc", "Q", {FR_REPLACE}, "xyz [abc]"},
      {"ReplaceLastMatchThenFinished", "[abc] x", "abc", "Q", {FR_REPLACE}, "Q| x", {kFinished}},
      {"ReplaceNeverReplacesOtherCase", "|ABC", "abc", "Q", {FR_REPLACE, FR_REPLACE}, "[ABC]"},
      {"ReplaceSelectedOtherCaseAllDoes", "|ABC", "abc", "Q", {FR_REPLACE, FR_REPLACEALL}, "Q|"},
      {"ReplaceTheCROfAPair", "|a\r\nb", "\r", "", {FR_REPLACE, FR_REPLACE}, "a|\nb", {kFinished}},
      {"ReplaceTheLFOfAPair", "|a\r\nb\r\n", "\n", "-", {FR_REPLACE, FR_REPLACE}, "a\r-b[\r\n]"},
      {"ReplaceWalksThroughMatches", "|a a a", "a", "b", {FR_REPLACE, FR_REPLACE, FR_REPLACE}, "b b [a]"},
      // An empty find text does nothing at all, and a press without an
      // action bit does nothing either.
      {"EmptyFindNext", "a|b", "", "Q", {FR_FINDNEXT}, "a|b"},
      {"EmptyReplace", "[a]b", "", "Q", {FR_REPLACE}, "[a]b"},
      {"EmptyReplaceAll", "a|b", "", "Q", {FR_REPLACEALL}, "a|b"},
      {"OptionsOnly", "[a]b", "a", "Q", {FR_MATCHCASE | FR_WHOLEWORD}, "[a]b"},
      // The first bit in the order closing, Find Next, Replace All, Replace wins.
      {"FindNextBeforeReplaceAll", "[a] a", "a", "Q", {FR_FINDNEXT | FR_REPLACEALL}, "a [a]"},
      {"ReplaceAllBeforeReplace", "[a] a", "a", "Q", {FR_REPLACEALL | FR_REPLACE}, "Q Q|"},
  };
  return cases;
}

}  // namespace lumbrel::test
