// SPDX-License-Identifier: GPL-3.0-or-later
#include "res/program_texts.h"

#include <iterator>

namespace lumbrel {

namespace {

// Holds the message texts in one table fixed at compile time and turns them into strings for
// display. A ProgramText value serves directly as the index into that table, so the rows must
// follow the enum's order, which a static_assert enforces during the build. RawText hands out a
// view into the table; FormatText starts from that view, fills in the numbered arguments and puts
// in the phrase marks; WithoutPhraseMarks takes the marks out again.
struct Entry {
  // Read by InOrder alone; a lookup goes by the row's position, not by this field.
  ProgramText id;
  std::string_view text;
};

using enum ProgramText;

// A new text needs an enumerator and a row at the same position. Rows split over several source
// lines are adjacent literals, which join into one text.
constexpr Entry kTexts[] = {
    {OpenFailed, "ﾌｧｲﾙ|「%1」を|開けません。"},
    {ReadFailed, "ﾌｧｲﾙ|「%1」の|読み込み中に|ｴﾗｰが|発生しました。"},
    {TooLarge, "ﾌｧｲﾙ|「%1」は|大きすぎるため|開けません。\n開けるのは|134,217,728ﾊﾞｲﾄまでです。"},
    {NotInEncoding,
     "ﾌｧｲﾙ|「%1」は|%2として|読むと|元のﾊﾞｲﾄに|戻せないため、|開き直せません。\n文字ｺｰﾄﾞは|変わっていません。"},
    {SaveFailed, "ﾌｧｲﾙ|「%1」に|保存できませんでした。\n既存のﾌｧｲﾙは|変更されていません。"},
    {SaveFailedCopyKept, "ﾌｧｲﾙ|「%1」に|保存できませんでした。\nﾌｧｲﾙの|元の内容は|「%2」に|残してあります。"},
    {SaveFailedNoCopy,
     "ﾌｧｲﾙ|「%1」に|保存できませんでした。\n元の内容の|控えを置く|ﾌｫﾙﾀﾞ|「%2」を|使えないため、|ﾌｧｲﾙには|書き込んでいません。"},
    {SaveUnconfirmed,
     "ﾌｧｲﾙ|「%1」に|保存しましたが、|ﾃﾞｨｽｸに|書き込まれたことを|確かめられませんでした。\n"
     "文書は|変更されたままに|してあります。|もう一度|保存してください。"},
    {SystemReason, "(%1)"},
    {SaveChangesAsk, "「%1」への|変更を|保存しますか?"},
    {ChangedOnDiskAsk, "ﾌｧｲﾙ|「%1」は|ほかの|ﾌﾟﾛｸﾞﾗﾑによって|変更されました。\n読み込み直しますか?"},
    {ChangedOnDiskModifiedAsk,
     "ﾌｧｲﾙ|「%1」は|ほかの|ﾌﾟﾛｸﾞﾗﾑによって|変更されました。\n"
     "この文書には|保存していない|変更が|あります。|読み込み直すと、|その変更は|失われます。\n"
     "読み込み直しますか?"},
    {DeletedOnDiskTell,
     "ﾌｧｲﾙ|「%1」は|ほかの|ﾌﾟﾛｸﾞﾗﾑによって|削除されたか、|名前を|変更されました。\n"
     "文書は|そのまま|残っています。|保存すると、|ﾌｧｲﾙを|作り直します。"},
    {NotAFileTell,
     "ﾌｧｲﾙ|「%1」は|ほかの|ﾌﾟﾛｸﾞﾗﾑによって、|ﾌｫﾙﾀﾞなど|ﾌｧｲﾙでないものに|置き換えられました。\n"
     "文書は|そのまま|残っています。|保存するには、|[名前を付けて保存]で|ほかの名前を|選んでください。"},
    {OverwriteChangedAsk,
     "ﾌｧｲﾙ|「%1」は|読み込んだ後に|ほかの|ﾌﾟﾛｸﾞﾗﾑによって|変更されています。\n"
     "上書きすると、|その変更は|失われます。|上書きしますか?"},
    {RecoverAsk,
     "Lumbrelが|前回|正しく|終了しなかったため、|「%1」の|保存されていない|変更が|残っています。\n"
     "記録した日時: %2\n"
     "復元しますか? [後で]を選ぶと、|次に|起動したときに|もう一度|たずねます。"},
    {RefusedJournalsTell,
     "次の|復元用の記録は|読めないため、|削除せずに|そのまま|残してあります。\n%1\n"
     "不要であれば、|これらの|ﾌｧｲﾙを|削除してください。"},
    {JournalOtherVersion, "別のﾊﾞｰｼﾞｮﾝで|書かれた記録です"},
    {JournalDamaged, "記録が|壊れています"},
    {JournalUnreadable, "記録を|読み込めません"},
    {JournalForeign, "別のﾕｰｻﾞｰの|記録です"},
    {JournalBaseChangedTell,
     "ﾌｧｲﾙ|「%1」は|変更を記録したあとで|書き換えられたか、|なくなっているため、|"
     "保存されていない変更を|復元できません。\n記録は|「%2」に|そのまま|残してあります。"},
    {JournalEditsDoNotFitTell,
     "「%1」の記録が|壊れているため、|保存されていない変更を|復元できません。\n記録は|そのまま|残してあります。"},
    {SecondRecoveredTitle, "%1 (復元%2)"},
    {RecoveryOffTell, "復元用の記録を|書き込めないため、|異常終了すると|変更は|復元できません。"},
    {UnencodableAsk,
     "%1行目の|%2は|%3では|保存できません。\nUTF-8で|保存するか、|ｷｬﾝｾﾙして|その文字を|直してください。"},
    {UnencodableByte, "ﾊﾞｲﾄ0x%1"},
    {UnencodableCharacter, "文字「%1」(U+%2)"},
    {ReopenDroppingChangesAsk, "「%1」は|変更されています。\n変更を|破棄して|%2で|開き直しますか?"},
    {NotInEncodingByteAsk,
     "%1行目の|%2は|%3の文字では|ありません。\n%3の|ﾌｧｲﾙには|書き込めないため、|保存していません。\n"
     "ﾊﾞｲﾄ列のまま|保存するか、|ｷｬﾝｾﾙして|そのﾊﾞｲﾄを|直してください。"},
    {EnteredIntoBytesAsk,
     "%1行目の|%2は、|ﾊﾞｲﾄ列のまま|開いたﾍﾟｰｼﾞに|入力された文字です。\n"
     "保存すると|UTF-8の|ﾊﾞｲﾄとして|書き込まれ、|ﾍﾟｰｼﾞの|元のﾊﾞｲﾄと|文字ｺｰﾄﾞが|混ざります。\n"
     "ﾊﾞｲﾄ列のまま|保存するか、|ｷｬﾝｾﾙして|その文字を|直してください。"},
    {SaveRelabelledAsk, "%1で|保存します。"},
    {RelabelNote, "ﾍﾟｰｼﾞの|文字ｺｰﾄﾞの宣言|(meta charset、|XML宣言)も|%1に|書き換えます。|[元に戻す]で|戻せます。"},
    {HelpFileMissing, "ﾍﾙﾌﾟ ﾌｧｲﾙ|「%1」を|開けません。"},
    {HandOverFailed,
     "起動している|Lumbrelが|応答しないため、|ﾌｧｲﾙ|「%1」を|開けませんでした。\n"
     "Lumbrelが|応答するように|なってから、|もう一度|開いてください。"},
    {LeftCopyAsk,
     "Lumbrelが|前回|「%1」の|保存中に|正しく|終了しなかったため、|保存前の内容が|残っています。\n"
     "保存を始めた日時: %2\n"
     "%3\n"
     "保存前の内容に|戻しますか? [後で]を選ぶと、|次に|起動したときに|もう一度|たずねます。"},
    {LeftCopyFileTorn, "ﾌｧｲﾙは|書き込みの|途中で|止まったため、|壊れているおそれが|あります。"},
    {LeftCopyFileGone, "ﾌｧｲﾙは|見つかりません。|元に戻すと、|保存前の内容で|ﾌｧｲﾙを|作り直します。"},
    {LeftCopyRestoreFailed,
     "ﾌｧｲﾙ|「%1」を|保存前の内容に|戻せませんでした。\n保存前の内容は|「%2」に|残してあります。\n(%3)"},
    {ButtonYes, "はい(&Y)"},
    {ButtonNo, "いいえ(&N)"},
    {ButtonCancel, "ｷｬﾝｾﾙ"},
    {ButtonOverwrite, "上書き(&O)"},
    {ButtonSaveAsUtf8, "UTF-8で保存(&U)"},
    {ButtonSaveAsBytes, "ﾊﾞｲﾄ列のまま保存(&B)"},
    {ButtonSave, "保存(&S)"},
    {ButtonRecover, "復元(&R)"},
    {ButtonDiscard, "破棄(&D)"},
    {ButtonLater, "後で(&L)"},
    {ButtonRestore, "元に戻す(&R)"},
    {KeptAsBytes, "ﾊﾞｲﾄ列のまま"},
    {EncodingPaneTip, "文字ｺｰﾄﾞ: %1\nｸﾘｯｸするか|F8を押すと、|別の文字ｺｰﾄﾞで|開き直すか|保存できます。"},
    {KeptAsBytesTip,
     "どの文字ｺｰﾄﾞとしても|元のﾊﾞｲﾄに|戻せないため、|ﾌｧｲﾙのﾊﾞｲﾄを|そのまま|開いています。\n"
     "保存しても|ﾊﾞｲﾄは|変わりません。"},
    {ReopenInEncodingMenu, "文字ｺｰﾄﾞを指定して開き直す(&R)"},
    {SaveInEncodingMenu, "文字ｺｰﾄﾞを指定して保存(&S)"},
    {LineEndPaneTip, "保存するときの改行ｺｰﾄﾞ: %1\nｸﾘｯｸするかF8を押すと、|改行ｺｰﾄﾞを|指定して|保存できます。"},
    {SaveWithCrLfMenu, "CRLFで保存(&C)"},
    {SaveWithLfMenu, "LFで保存(&L)"},
    {MoreWindowsEntry, "ｳｨﾝﾄﾞｳの選択(&W)..."},
    {MoreWindowsTitle, "ｳｨﾝﾄﾞｳの選択"},
    {MoreWindowsLabel, "ｳｨﾝﾄﾞｳ(&W):"},
    {IntegerInRange, "%1から%2までの整数を入力してください。"},
    {IntegerOnly, "整数を入力してください。"},
    {LengthAtMost, "%1文字以内で入力してください。"},
    {ToolBarTitle, "ﾂｰﾙ ﾊﾞｰ"},
    {HelpWindowTitle, "Lumbrel ﾍﾙﾌﾟ"},
    {AllFilesFilter, "すべてのﾌｧｲﾙ (*.*)"},
    {OpenDialogTitle, "開く"},
    {SaveAsDialogTitle, "名前を付けて保存"},
};

constexpr bool InOrder() {
  // The loop below visits only rows that exist, so it would miss a row left off the end: without
  // SaveAsDialogTitle every remaining id still equals its index. Count, as the last enumerator,
  // supplies the expected number.
  if (std::size(kTexts) != static_cast<std::size_t>(Count)) return false;
  // Catches swapped or repeated rows: with ReadFailed and TooLarge exchanged, index 1 would hold
  // id 2.
  for (std::size_t i = 0; i < std::size(kTexts); ++i)
    if (static_cast<std::size_t>(kTexts[i].id) != i) return false;
  return true;
}
// This check is what lets RawText index the table without searching it.
static_assert(InOrder(), "one text for each ProgramText, in the enum's order");

}  // namespace

// The id must name a real text: Count would index one past the last row. The view points at a
// string literal, so it stays valid for the whole run.
std::string_view RawText(ProgramText id) { return kTexts[static_cast<std::size_t>(id)].text; }

// One pass over the stored text, building a separate result.
std::string FormatText(ProgramText id, std::span<const std::string_view> list) {
  const std::string_view text = RawText(id);
  std::string out;
  // Only a guess to save reallocations: the spare 64 bytes are for the arguments and for the
  // phrase marks, which are longer than the "|" they replace. Longer results still grow as needed.
  out.reserve(text.size() + 64);
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Going byte by byte is enough in UTF-8, where each byte of a multi-byte character is 0x80 or
    // above and so can't be mistaken for '|' or '%'.
    const char c = text[i];
    if (c == '|') {
      out += kPhraseMark;
    } else if (c == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9' &&
               static_cast<std::size_t>(text[i + 1] - '1') < list.size()) {
      // "%1" takes list[0], so "(%1)" with "denied" gives "(denied)". The argument goes straight
      // to the result and the scan never returns to it.
      out += list[static_cast<std::size_t>(text[i + 1] - '1')];
      // Steps over the digit; the loop's own increment then moves past the placeholder.
      ++i;
    } else {
      // A placeholder with no matching argument ends up here and stays visible: "%3" with two
      // arguments is copied as "%3".
      out += c;
    }
  }
  return out;
}

std::string WithoutPhraseMarks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0;;) {
    const std::size_t mark = text.find(kPhraseMark, at);
    // Copies the stretch before the next mark, or the whole rest when there is none. If the text
    // ends in a mark, at equals its size, and substr then gives an empty view rather than
    // throwing.
    out += text.substr(at, mark == std::string_view::npos ? std::string_view::npos : mark - at);
    if (mark == std::string_view::npos) return out;
    // Skips the mark's full length, as it takes several bytes.
    at = mark + kPhraseMark.size();
  }
}

}  // namespace lumbrel
