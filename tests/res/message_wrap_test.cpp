// SPDX-License-Identifier: GPL-3.0-or-later
// Message lines break between phrases, at spaces and after a path's
// folders, never inside a word; the program's own texts are written so.
#include "res/message_wrap.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "res/program_texts.h"

namespace lumbrel {
namespace {

// Each character as wide as any other, as the tests count widths.
int Characters(std::string_view s) {
  int n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

// The wrapped text with "|" where a line breaks.
std::string Shown(const std::string& wrapped) {
  std::string out;
  for (std::size_t at = 0;;) {
    const std::size_t sep = wrapped.find(kLineSeparator, at);
    out += wrapped.substr(at, sep == std::string::npos ? std::string::npos : sep - at);
    if (sep == std::string::npos) return out;
    out += '|';
    at = sep + kLineSeparator.size();
  }
}

std::string Unwrapped(std::string wrapped) {
  for (std::size_t at; (at = wrapped.find(kLineSeparator)) != std::string::npos;)
    wrapped.erase(at, kLineSeparator.size());
  return wrapped;
}

TEST(MessageWrap, BreaksBetweenPhrasesAtSpacesAndAfterFolders) {
  struct Case {
    std::string text;  // phrase marks as "|" are the texts' own (FormatText)
    int width;         // in characters
    const char* lines;  // "|" where a line breaks
  };
  const std::string path = "/home/user/ホームページ/2026年の更新/company-profile.html";
  const Case cases[] = {
      {"short enough", 20, "short enough"},
      {"one two\nthree four five", 10, "one two\nthree four |five"},
      // The breaks the issue found inside words: 変更されま/した, 失われま/す.
      {FormatText(ProgramText::ChangedOnDiskModifiedAsk, {"/tmp/a.html"}), 16,
       "ﾌｧｲﾙ「/tmp/|a.html」はほかの|ﾌﾟﾛｸﾞﾗﾑによって|変更されました。\n"
       "この文書には保存していない変更が|あります。読み込み直すと、|その変更は失われます。\n"
       "読み込み直しますか?"},
      {FormatText(ProgramText::NotInEncoding, {"/tmp/a.html", "EUC-JP"}), 20,
       "ﾌｧｲﾙ「/tmp/a.html」は|EUC-JPとして読むと元のﾊﾞｲﾄに|戻せないため、開き直せません。\n"
       "文字ｺｰﾄﾞは変わっていません。"},
      // A path breaks after its folders; a name never splits while a folder
      // boundary is there to use.
      {FormatText(ProgramText::SaveChangesAsk, {path}), 24,
       "「/home/user/ホームページ/|2026年の更新/|company-profile.html」への|変更を保存しますか?"},
      {"C:\\data\\pages\\index.html", 14, "C:\\data\\pages\\|index.html"},
      // Wider than a line on its own: it breaks where it must.
      {"/averyveryverylongname.html", 10, "/|averyveryv|erylongnam|e.html"},
      // Japanese with no marks still breaks after 、 and 。 first.
      {"保存できませんでした。既存のファイルは変更されていません。", 12,
       "保存できませんでした。|既存のファイルは変更され|ていません。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string wrapped = WrapMessage(c.text, Characters, c.width);
    EXPECT_EQ(Shown(wrapped), c.lines);
    // Only line breaks are added, and the phrase marks taken out.
    EXPECT_EQ(Unwrapped(wrapped), WithoutPhraseMarks(c.text));
  }
}

// Where the text may break: after each phrase mark, space, folder separator,
// 、 and 。 (offsets into the text without marks).
std::set<std::size_t> BreakChances(std::string_view marked) {
  std::set<std::size_t> chances;
  std::size_t plain = 0;
  for (std::size_t i = 0; i < marked.size();) {
    if (marked.substr(i).starts_with(kPhraseMark)) {
      chances.insert(plain);
      i += kPhraseMark.size();
      continue;
    }
    std::size_t n = 1;
    while (i + n < marked.size() && (static_cast<unsigned char>(marked[i + n]) & 0xC0) == 0x80) ++n;
    const std::string_view c = marked.substr(i, n);
    plain += n;
    i += n;
    if (c == " " || c == "/" || c == "\\" || c == "、" || c == "。") chances.insert(plain);
  }
  return chances;
}

TEST(MessageWrap, TheProgramsTextsBreakOnlyBetweenPhrases) {
  const std::string path = "/home/user/ホームページの素材/下書き/index.html";
  for (int id = 0; id < static_cast<int>(ProgramText::Count); ++id) {
    const std::string text = FormatText(static_cast<ProgramText>(id), {path, "Shift_JIS", "EUC-JP"});
    const std::set<std::size_t> chances = BreakChances(text);
    // Widths at which every phrase fits on a line, so no break is forced.
    int widest = 0;
    std::size_t from = 0;
    const std::string plain = WithoutPhraseMarks(text);
    for (std::size_t at : chances) {
      widest = std::max(widest, Characters(std::string_view(plain).substr(from, at - from)));
      from = at;
    }
    widest = std::max(widest, Characters(std::string_view(plain).substr(from)));
    for (int width = widest; width <= widest + 30; ++width) {
      const std::string wrapped = WrapMessage(text, Characters, width);
      SCOPED_TRACE(Shown(wrapped));
      std::size_t offset = 0;
      for (std::size_t at = 0;;) {
        const std::size_t sep = wrapped.find(kLineSeparator, at);
        if (sep == std::string::npos) break;
        offset += sep - at;
        EXPECT_TRUE(chances.contains(offset)) << "text " << id << ", width " << width;
        at = sep + kLineSeparator.size();
      }
    }
  }
}

TEST(ProgramTexts, WrittenInTheProgramsVoice) {
  for (int id = 0; id < static_cast<int>(ProgramText::Count); ++id) {
    const std::string_view text = RawText(static_cast<ProgramText>(id));
    SCOPED_TRACE(std::string(text));
    EXPECT_FALSE(text.empty());
    // Katakana half-width, as the program's other texts write it (the
    // full-width block U+30A1..U+30FA is E3 82 A1 .. E3 83 BA).
    for (std::size_t i = 0; i + 2 < text.size(); ++i) {
      const auto b0 = static_cast<unsigned char>(text[i]), b1 = static_cast<unsigned char>(text[i + 1]),
                 b2 = static_cast<unsigned char>(text[i + 2]);
      const bool fullWidth = b0 == 0xE3 && ((b1 == 0x82 && b2 >= 0xA1) || (b1 == 0x83 && b2 <= 0xBA));
      EXPECT_FALSE(fullWidth) << "full-width katakana at " << i;
    }
    // File names in 「」, never in ASCII quotes; the program as Lumbrel.
    EXPECT_EQ(text.find('"'), std::string_view::npos);
    EXPECT_EQ(text.find("lumbrel"), std::string_view::npos);
  }
}

TEST(ProgramTexts, ArgumentsGoInAsTheyAre) {
  // A file name's own "|" and "%1" are not read as marks or places.
  EXPECT_EQ(FormatText(ProgramText::OpenFailed, {"/tmp/a|%1.html"}),
            "ﾌｧｲﾙ\u200B「/tmp/a|%1.html」を\u200B開けません。");
  EXPECT_EQ(WithoutPhraseMarks(FormatText(ProgramText::IntegerInRange, {"1", "99"})),
            "1から99までの整数を入力してください。");
}

}  // namespace
}  // namespace lumbrel
