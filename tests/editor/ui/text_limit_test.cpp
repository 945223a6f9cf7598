// SPDX-License-Identifier: GPL-3.0-or-later
// A text three bytes short of the limit of 134,217,728 bytes: replacing,
// pasting and typing take what fits and refuse the rest whole, never cut,
// on the in-memory surface and on the Qt text control alike.
#include <QApplication>
#include <QClipboard>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "editor/ui/qt_keystroke_rig.h"
#include "support/memory_keyboard.h"

namespace lumbrel::test {
namespace {

enum class Op { Replace, Paste, Type };

struct LimitCase {
  const char* name;
  Op op;
  std::string arg;      // the text replaced in, the clipboard, or the keys
  Position selected;    // bytes at the end of the text selected first
  std::string becomes;  // what the selection turns into; the rest refused
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

const LimitCase kCases[] = {
    {"ReplaceOneByteTooMany", Op::Replace, "abcd", 0, ""},
    {"ReplaceExactlyToTheLimit", Op::Replace, "abc", 0, "abc"},
    {"ReplaceOverASelectionCountsOnlyTheGrowth", Op::Replace, "abcde", 2, "abcde"},
    {"ReplaceOverASelectionOneTooMany", Op::Replace, "abcdef", 2, "\r\n"},
    {"PasteThatFits", Op::Paste, "abc", 0, "abc"},
    // Three bytes on the clipboard, four once the LF gains its CR.
    {"PasteCountsTheAddedCr", Op::Paste, "a\nb", 0, ""},
    {"TypingStopsAtTheLimit", Op::Type, "ab{Enter}", 0, "ab"},
    {"TypedMultibyteCharacterGoesInWholeOrNotAtAll", Op::Type, "x日", 0, "x"},
    {"EnterThenOneByteMoreFillsIt", Op::Type, "{Enter}yz", 0, "\r\ny"},
};

// The text: short lines of markup, so the keystroke handler's scans stop
// near the caret, ending in a line end.
std::string NearlyFull() {
  const std::string line = "<P>line of text\r\n";
  std::string text;
  text.reserve(kTextLimit);
  while (text.size() + line.size() <= static_cast<std::size_t>(kTextLimit) - 3) text += line;
  text += std::string(static_cast<std::size_t>(kTextLimit) - 3 - text.size() - 2, 'x') + "\r\n";
  return text;
}

const std::string& Full() {
  static const std::string text = NearlyFull();
  return text;
}

struct Surface {
  const char* name;
  std::function<std::unique_ptr<KeystrokeFixture>()> make;
  std::function<void(const std::string&)> setClipboard;
};

const Surface kSurfaces[] = {
    {"Memory", [] { return std::make_unique<MemoryKeystrokeRig>(); },
     [](const std::string& s) { MemorySurface::Clipboard() = s; }},
    {"Qt", [] { return std::make_unique<QtKeystrokeRig>(); },
     [](const std::string& s) { QApplication::clipboard()->setText(QString::fromStdString(s)); }},
};

class TextLimit : public testing::TestWithParam<LimitCase> {};

TEST_P(TextLimit, TakesWhatFitsAndRefusesTheRestWhole) {
  const LimitCase& c = GetParam();
  const std::string& start = Full();
  ASSERT_EQ(start.size(), static_cast<std::size_t>(kTextLimit) - 3);
  const std::string kept = start.substr(0, start.size() - c.selected);
  const std::string expectedEnd = kept.substr(kept.size() - 40) + c.becomes;
  for (const Surface& kind : kSurfaces) {
    SCOPED_TRACE(kind.name);
    std::unique_ptr<KeystrokeFixture> rig = kind.make();
    CEditSurface& s = rig->Surface();
    ASSERT_EQ(s.GetTextLimit(), kTextLimit);
    s.SetText(start);
    s.SetModify(false);
    const Position len = static_cast<Position>(start.size());
    s.SetSel(len - c.selected, len);
    switch (c.op) {
      case Op::Replace:
        s.ReplaceSel(c.arg, true);
        break;
      case Op::Paste:
        kind.setClipboard(c.arg);
        s.Paste();
        break;
      case Op::Type:
        rig->Keyboard().Type(c.arg);
        break;
    }
    const std::string_view text = s.TextView();
    ASSERT_EQ(text.size(), kept.size() + c.becomes.size());
    EXPECT_EQ(text.substr(text.size() - expectedEnd.size()), expectedEnd);
    EXPECT_TRUE(text.substr(0, 1000) == start.substr(0, 1000));
    EXPECT_EQ(s.GetModify(), c.becomes != start.substr(kept.size())) << "modified only by a change";
    EXPECT_LE(static_cast<Position>(text.size()), kTextLimit);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, TextLimit, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lumbrel::test
