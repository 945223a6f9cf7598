// SPDX-License-Identifier: GPL-3.0-or-later
#include "res/start_texts.h"

#include <algorithm>
#include <span>

namespace lumbrel {

namespace {

// Builds the command line's help as one string from fixed tables of switches and explanations.
// HelpText writes the usage lines and the description, then has AppendTable add each table under
// its heading. Alignment rests on Columns, because the byte length of UTF-8 Japanese text says
// little about its width on screen.
struct SwitchHelp {
  std::string_view names;  // as the help shows them, "-h, --help"
  std::string_view text;
};

constexpr std::string_view kUsage = "使い方: ";
constexpr std::string_view kUsageTail = " [ｵﾌﾟｼｮﾝ] [ﾌｧｲﾙ]";
constexpr std::string_view kUsageEndTail = " [ｵﾌﾟｼｮﾝ] -- ﾌｧｲﾙ";
constexpr std::string_view kDescription = "HTML ﾌｧｲﾙを編集します。";
constexpr std::string_view kOptionsHead = "ｵﾌﾟｼｮﾝ:";
constexpr std::string_view kQtHead = "Qt のｵﾌﾟｼｮﾝ (\"--\" より前に):";
constexpr std::string_view kArgumentsHead = "引数:";

constexpr SwitchHelp kProgram[] = {
    {"-h, --help", "このﾍﾙﾌﾟを表示します。"},
    {"--help-all", "Qt のｵﾌﾟｼｮﾝも含めたﾍﾙﾌﾟを表示します。"},
    {"-v, --version", "ﾊﾞｰｼﾞｮﾝ情報を表示します。"},
};

constexpr SwitchHelp kArguments[] = {
    {"ﾌｧｲﾙ", "開く HTML ﾌｧｲﾙ。ないときは空の文書をその名前で開き、最初の保存で作ります。"},
    {"--", "この後の引数はすべてﾌｧｲﾙ名です (\"-\" で始まる名前も)。"},
};

constexpr SwitchHelp kQt[] = {
    {"-display <ﾃﾞｨｽﾌﾟﾚｲ>", "使う X のﾃﾞｨｽﾌﾟﾚｲ (例: :0)。"},
    {"-platform <名前[:ｵﾌﾟｼｮﾝ]>", "使うﾌﾟﾗｯﾄﾌｫｰﾑ ﾌﾟﾗｸﾞｲﾝ (xcb, wayland, offscreen など)。"},
    {"-platformpluginpath <ﾊﾟｽ>", "ﾌﾟﾗｯﾄﾌｫｰﾑ ﾌﾟﾗｸﾞｲﾝのﾌｫﾙﾀﾞ。"},
    {"-platformtheme <ﾃｰﾏ>", "ﾌﾟﾗｯﾄﾌｫｰﾑのﾃｰﾏ。"},
    {"-plugin <ﾌﾟﾗｸﾞｲﾝ>", "追加で読み込むﾌﾟﾗｸﾞｲﾝ (何度でも指定できます)。"},
    {"-style <ｽﾀｲﾙ>", "ｳｨﾝﾄﾞｳのｽﾀｲﾙ (fusion など)。"},
    {"-stylesheet <ﾌｧｲﾙ>", "ｽﾀｲﾙ ｼｰﾄのﾌｧｲﾙ。"},
    {"-qwindowgeometry <位置>", "ﾒｲﾝ ｳｨﾝﾄﾞｳの大きさと位置 (例: 640x480+50+50)。"},
    {"-qwindowicon <ｱｲｺﾝ>", "ｳｨﾝﾄﾞｳのｱｲｺﾝ。"},
    {"-qwindowtitle <ﾀｲﾄﾙ>", "最初のｳｨﾝﾄﾞｳのﾀｲﾄﾙ。"},
    {"-reverse", "右から左へのﾚｲｱｳﾄにします (確認用)。"},
    {"-session <ｾｯｼｮﾝ>", "以前のｾｯｼｮﾝから復元します。"},
};

// Display columns: half-width katakana and ASCII take one, other
// characters of the Japanese range two.
std::size_t Columns(std::string_view s) {
  std::size_t cols = 0;
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The first byte gives the character's length, so s must be valid UTF-8 and i must stand at
    // the start of a character.
    const std::size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    // Half-width katakana start at EF BD A1 and run on into EF BE. "ｱ" (EF BD B1) therefore takes
    // one column, while the full-width "（" (EF BC 88) takes two.
    const bool halfWidthKana =
        len == 3 && c == 0xEF && i + 1 < s.size() &&
        ((static_cast<unsigned char>(s[i + 1]) == 0xBD && static_cast<unsigned char>(s[i + 2]) >= 0xA1) ||
         static_cast<unsigned char>(s[i + 1]) == 0xBE);
    cols += len == 1 || halfWidthKana ? 1 : 2;
    i += len;
  }
  return cols;
}

// Measures all names first, since the widest one sets where every explanation in this table
// starts.
void AppendTable(std::string& out, std::string_view head, std::span<const SwitchHelp> rows) {
  std::size_t width = 0;
  for (const SwitchHelp& r : rows) width = std::max(width, Columns(r.names));
  out.append("\n").append(head).append("\n");
  // Pads to the widest name plus two: in kProgram "-v, --version" takes 13 columns, so "-h,
  // --help" with 10 is followed by 5 spaces.
  for (const SwitchHelp& r : rows)
    out.append("  ").append(r.names).append(width + 2 - Columns(r.names), ' ').append(r.text).append("\n");
}

}  // namespace

std::string HelpText(std::string_view program, bool withQt) {
  std::string out;
  out.append(kUsage).append(program).append(kUsageTail).append("\n");
  // Indents by the width of kUsage, 8 columns (three wide characters, a colon and a space), so
  // that the program's name stands below the one above.
  out.append(Columns(kUsage), ' ').append(program).append(kUsageEndTail).append("\n");
  out.append(kDescription).append("\n");
  AppendTable(out, kOptionsHead, kProgram);
  if (withQt) AppendTable(out, kQtHead, kQt);
  AppendTable(out, kArgumentsHead, kArguments);
  return out;
}

}  // namespace lumbrel
