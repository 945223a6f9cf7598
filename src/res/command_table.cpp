// SPDX-License-Identifier: GPL-3.0-or-later
#include "res/command_table.h"

#include <algorithm>
#include <array>

#include "editor/virtual_keys.h"

namespace lumbrel {

namespace {

using H = Handler;

// FindCommand returns pointers into this table and stops at the first match, so each id must have
// one row. The handler column decides the enabled state when no active view has answered, and the
// menu text is the one source for menu items showing the command. The key hint after the tab is
// plain text: a changed shortcut must be edited both here and in kAccelerators.
constexpr CommandInfo kCommands[] = {
    {ID_FILE_NEW, "ID_FILE_NEW", "新規作成(&N)\tCtrl+N", H::Application},
    {ID_FILE_OPEN, "ID_FILE_OPEN", "開く(&O)...\tCtrl+O", H::Application},
    {ID_FILE_CLOSE, "ID_FILE_CLOSE", "閉じる(&C)", H::Document},
    {ID_FILE_SAVE, "ID_FILE_SAVE", "上書き保存(&S)\tCtrl+S", H::Document},
    {ID_FILE_SAVE_AS, "ID_FILE_SAVE_AS", "名前を付けて保存(&A)...", H::Document},
    {ID_FILE_MRU_FILE1, "ID_FILE_MRU_FILE1", "最近使ったﾌｧｲﾙ", H::Application},
    {ID_APP_EXIT, "ID_APP_EXIT", "ｱﾌﾟﾘｹｰｼｮﾝの終了(&X)", H::Application},
    {ID_EDIT_UNDO, "ID_EDIT_UNDO", "元に戻す(&U)\tCtrl+Z", H::View},
    {ID_EDIT_CUT, "ID_EDIT_CUT", "切り取り(&T)\tCtrl+X", H::View},
    {ID_EDIT_COPY, "ID_EDIT_COPY", "ｺﾋﾟｰ(&C)\tCtrl+C", H::View},
    {ID_EDIT_PASTE, "ID_EDIT_PASTE", "貼り付け(&P)\tCtrl+V", H::View},
    {ID_SELECT_ALL, "ID_SELECT_ALL", "すべて選択(&A)", H::View},
    {ID_EDIT_FIND, "ID_EDIT_FIND", "検索(&F)...", H::View},
    {ID_EDIT_REPLACE, "ID_EDIT_REPLACE", "置換(&I)...", H::View},
    {ID_VIEW_REFRESH, "ID_VIEW_REFRESH", "画面の更新(&R)\tF5", H::View},
    {ID_VIEW_TOOLBAR, "ID_VIEW_TOOLBAR", "ﾂｰﾙ ﾊﾞｰ(&T)", H::MainFrame},
    {ID_VIEW_STATUS_BAR, "ID_VIEW_STATUS_BAR", "ｽﾃｰﾀｽ ﾊﾞｰ(&S)", H::MainFrame},
    {ID_INSERT_BR, "ID_INSERT_BR", "<BR>を挿入(&B)\tShift+Enter", H::View},
    {ID_INSERT_P, "ID_INSERT_P", "<P>を挿入(&P)\tCtrl+Enter", H::View},
    {ID_INSERT_BODY, "ID_INSERT_BODY", "<BO&DY>タグを挿入...\tF2", H::View},
    {ID_INSERT_LINK, "ID_INSERT_LINK", "<&A>リンクを張る...\tF3", H::View},
    {ID_INSERT_TABLE, "ID_INSERT_TABLE", "<&TABLE>の作成\tF4", H::View},
    {ID_WINDOW_NEW, "ID_WINDOW_NEW", "新しいｳｨﾝﾄﾞｳを開く(&N)", H::MainFrameWithDoc},
    {ID_WINDOW_CASCADE, "ID_WINDOW_CASCADE", "重ねて表示(&C)", H::MainFrameWithDoc},
    {ID_WINDOW_TILE_HORZ, "ID_WINDOW_TILE_HORZ", "並べて表示(&T)", H::MainFrameWithDoc},
    {ID_WINDOW_ARRANGE, "ID_WINDOW_ARRANGE", "ｱｲｺﾝの整列(&A)", H::MainFrameWithDoc},
    {ID_HELP, "ID_HELP", "ヘルプ(&H)", H::MainFrame},
    {ID_APP_ABOUT, "ID_APP_ABOUT", "", H::Application},
    {ID_NEXT_PANE, "ID_NEXT_PANE", "", H::Nothing},
    {ID_PREV_PANE, "ID_PREV_PANE", "", H::Nothing},
    {ID_HELP_INDEX, "ID_HELP_INDEX", "", H::View},
    {ID_HELP_FINDER, "ID_HELP_FINDER", "", H::MainFrame},
    {ID_CONTEXT_HELP, "ID_CONTEXT_HELP", "", H::MainFrame},
    {ID_DEFAULT_HELP, "ID_DEFAULT_HELP", "", H::MainFrame},
};

struct StringEntry {
  int id;
  std::string_view text;
};

// Serves all sixteen recent-file ids. It has no LF, so CommandPrompt gives these commands a prompt
// without a tooltip.
constexpr std::string_view kRecentPrompt = "指定のﾌｧｲﾙを開く";

// LoadString takes the first row with a matching id, so a second row for the same id would be
// hidden. Not every command has a row: ID_DEFAULT_HELP has none, and CommandPrompt gives nullopt
// for it. The document string starts with an LF because its first field, the window title, is
// empty; dropping that LF would shift every field that DocString reads.
constexpr StringEntry kStrings[] = {
    {IDR_MAINFRAME, "Lumbrel"},
    {IDR_LUMBRELTYPE, "\n無題\n無題\nHTML ﾌｧｲﾙ (*.html)\n.html\nLumbrel.Document\nHTML Document"},
    {ID_FILE_NEW, "新規にﾌｧｲﾙを作成\n新規ﾌｧｲﾙ"},
    {ID_FILE_OPEN, "既存のﾌｧｲﾙを開く\n開く"},
    {ID_FILE_CLOSE, "作業中のﾌｧｲﾙを閉じる\n閉じる"},
    {ID_FILE_SAVE, "作業中のﾌｧｲﾙを上書きして保存\n保存"},
    {ID_FILE_SAVE_AS, "作業中のﾌｧｲﾙを新しい名前で保存\n名前をつけて保存"},
    {ID_APP_EXIT, "ｱﾌﾟﾘｹｰｼｮﾝを終了し、ﾌｧｲﾙの保存を指示\n終了"},
    {ID_EDIT_UNDO, "直前に行った動作を元に戻す\n元に戻す"},
    {ID_EDIT_CUT, "選択範囲を切り取ってｸﾘｯﾌﾟﾎﾞｰﾄﾞに保存\n切り取り"},
    {ID_EDIT_COPY, "選択範囲をｺﾋﾟｰしてｸﾘｯﾌﾟﾎﾞｰﾄﾞに保存\nｺﾋﾟｰ"},
    {ID_EDIT_PASTE, "ｸﾘｯﾌﾟﾎﾞｰﾄﾞの内容を貼り付け\n貼り付け"},
    {ID_SELECT_ALL, "すべて選択"},
    {ID_EDIT_FIND, "指定した文字列の検索\n検索"},
    {ID_EDIT_REPLACE, "指定した文字列を他の文字列で置換\n置換"},
    {ID_VIEW_REFRESH, "画面を再描画します。"},
    {ID_VIEW_TOOLBAR, "ﾂｰﾙ ﾊﾞｰの 表示/非表示\nﾂｰﾙ ﾊﾞｰの表示切り替え"},
    {ID_VIEW_STATUS_BAR, "ｽﾃｰﾀｽ ﾊﾞｰの 表示/非表示\nｽﾃｰﾀｽ ﾊﾞｰの表示切り替え"},
    {ID_INSERT_BR, "<BR>タグの挿入"},
    {ID_INSERT_P, "<P>タグの挿入"},
    {ID_INSERT_BODY, "<BODY>タグを設定します。"},
    {ID_INSERT_LINK, "リンクを張る"},
    {ID_INSERT_TABLE, "テーブルのテンプレートを生成します。"},
    {ID_WINDOW_NEW, "作業中のｳｨﾝﾄﾞｳを複写して表示\n新規ｳｨﾝﾄﾞｳ"},
    {ID_WINDOW_CASCADE, "ｳｨﾝﾄﾞｳを重ねて表示\n重ねて表示"},
    {ID_WINDOW_TILE_HORZ, "ｳｨﾝﾄﾞｳを並べて表示\n並べて表示"},
    {ID_WINDOW_ARRANGE, "ｳｨﾝﾄﾞｳの下部にｱｲｺﾝを整列\nｱｲｺﾝの整列"},
    {ID_HELP, "ﾍﾙﾌﾟを表示\nﾍﾙﾌﾟ"},
    {ID_APP_ABOUT, "ﾌﾟﾛｸﾞﾗﾑの情報、ﾊﾞｰｼﾞｮﾝそして著作権を表示\nﾊﾞｰｼﾞｮﾝ情報"},
    {ID_NEXT_PANE, "次のｳｨﾝﾄﾞｳに切り替える\n次のﾍﾟｲﾝ"},
    {ID_PREV_PANE, "前のｳｨﾝﾄﾞｳに切り替える\n前のﾍﾟｲﾝ"},
    {ID_HELP_INDEX, "ﾍﾙﾌﾟ ﾄﾋﾟｯｸの一覧\nﾍﾙﾌﾟ ｲﾝﾃﾞｯｸｽ"},
    {ID_HELP_FINDER, "ﾍﾙﾌﾟ ﾄﾋﾟｯｸの一覧\nﾍﾙﾌﾟ ﾄﾋﾟｯｸ"},
    {ID_CONTEXT_HELP, "ｸﾘｯｸされたﾎﾞﾀﾝ、ﾒﾆｭｰまたはｳｨﾝﾄﾞｳのﾍﾙﾌﾟを表示\nﾍﾙﾌﾟ"},
    {ID_INDICATOR_KANA, "ｶﾅ"},
    {ID_INDICATOR_CAPS, "CAP"},
    {ID_INDICATOR_NUM, "NUM"},
    {ID_INDICATOR_SCRL, "SCRL"},
    {AFX_IDS_WINDOW_PROMPT, "指定のｳｨﾝﾄﾞｳを表示"},
    // Prompts of the windows' system menus.
    {AFX_IDS_SCSIZE, "ｳｨﾝﾄﾞｳのｻｲｽﾞを変更"},
    {AFX_IDS_SCMOVE, "ｳｨﾝﾄﾞｳの位置を変更"},
    {AFX_IDS_SCMINIMIZE, "ｳｨﾝﾄﾞｳを最小化する"},
    {AFX_IDS_SCMAXIMIZE, "ｳｨﾝﾄﾞｳを最大化する"},
    {AFX_IDS_SCNEXTWINDOW, "次のｳｨﾝﾄﾞｳに切り替える"},
    {AFX_IDS_SCPREVWINDOW, "前のｳｨﾝﾄﾞｳに切り替える"},
    {AFX_IDS_SCCLOSE, "作業中のｳｨﾝﾄﾞｳを閉じ、変更したﾌｧｲﾙの保存を指示"},
    {AFX_IDS_SCRESTORE, "ｳｨﾝﾄﾞｳを通常のｻｲｽﾞに戻す"},
    {AFX_IDS_SCTASKLIST, "ｱﾌﾟﾘｹｰｼｮﾝの切り替え"},
};

using K = MenuKind;
// The text stays empty here; MenuItemText looks it up by id, so a command reads the same on each
// menu that shows it.
constexpr MenuItem Cmd(int id, bool grayed = false) { return {K::Command, id, {}, {}, grayed}; }
constexpr MenuItem Sep() { return {K::Separator, 0, {}, {}, false}; }
// The item keeps a span and not a copy, so the array passed in must have static storage and be
// defined above the menu that uses it.
constexpr MenuItem Popup(std::string_view text, std::span<const MenuItem> items) {
  return {K::Popup, 0, text, items, false};
}

// The one recent-files item carries the first id of the range and is built grayed.
constexpr MenuItem kFile128[] = {Cmd(ID_FILE_NEW), Cmd(ID_FILE_OPEN), Sep(), Cmd(ID_FILE_MRU_FILE1, true),
                                 Sep(), Cmd(ID_APP_EXIT)};
constexpr MenuItem kView128[] = {Cmd(ID_VIEW_TOOLBAR), Cmd(ID_VIEW_STATUS_BAR)};
// Help sits directly on the bar as a command, so code that walks a bar must not expect pop-ups
// only.
constexpr MenuItem kMenu128[] = {Popup("ﾌｧｲﾙ(&F)", kFile128), Popup("表示(&V)", kView128), Cmd(ID_HELP)};

constexpr MenuItem kFile129[] = {Cmd(ID_FILE_NEW),     Cmd(ID_FILE_OPEN), Cmd(ID_FILE_CLOSE),
                                 Cmd(ID_FILE_SAVE),    Cmd(ID_FILE_SAVE_AS), Sep(),
                                 Cmd(ID_FILE_MRU_FILE1, true), Sep(), Cmd(ID_APP_EXIT)};
constexpr MenuItem kEdit129[] = {Cmd(ID_EDIT_UNDO),  Sep(), Cmd(ID_EDIT_CUT),   Cmd(ID_EDIT_COPY),
                                 Cmd(ID_EDIT_PASTE), Cmd(ID_SELECT_ALL), Sep(), Cmd(ID_EDIT_FIND),
                                 Cmd(ID_EDIT_REPLACE)};
constexpr MenuItem kView129[] = {Cmd(ID_VIEW_REFRESH), Sep(), Cmd(ID_VIEW_TOOLBAR), Cmd(ID_VIEW_STATUS_BAR)};
constexpr MenuItem kTag129[] = {Cmd(ID_INSERT_BR), Cmd(ID_INSERT_P), Cmd(ID_INSERT_BODY), Cmd(ID_INSERT_LINK),
                                Cmd(ID_INSERT_TABLE)};
constexpr MenuItem kWindow129[] = {Cmd(ID_WINDOW_NEW), Cmd(ID_WINDOW_CASCADE), Cmd(ID_WINDOW_TILE_HORZ),
                                   Cmd(ID_WINDOW_ARRANGE)};
constexpr MenuItem kMenu129[] = {Popup("ﾌｧｲﾙ(&F)", kFile129), Popup("編集(&E)", kEdit129),
                                 Popup("表示(&V)", kView129), Popup("タグ(&T)", kTag129),
                                 Popup("ｳｨﾝﾄﾞｳ(&W)", kWindow129), Cmd(ID_HELP)};

// Reuses the ids of the edit and tag menus, so these items share their texts and their enabled
// state.
constexpr MenuItem kLbMenu[] = {Cmd(ID_EDIT_UNDO),  Sep(), Cmd(ID_EDIT_CUT),    Cmd(ID_EDIT_COPY),
                                Cmd(ID_EDIT_PASTE), Cmd(ID_SELECT_ALL), Sep(), Cmd(ID_INSERT_BR),
                                Cmd(ID_INSERT_P)};
constexpr MenuItem kMenu130[] = {Popup("LBMenu", kLbMenu)};

// One command may have several chords: Ctrl+C and Ctrl+Insert both copy, Ctrl+Z and Alt+Backspace
// both undo. A chord itself may appear once only, since AcceleratorCommand returns the first
// match.
constexpr Accelerator kAccelerators[] = {
    {'C', kCtrl, ID_EDIT_COPY},
    {'N', kCtrl, ID_FILE_NEW},
    {'O', kCtrl, ID_FILE_OPEN},
    {'S', kCtrl, ID_FILE_SAVE},
    {'V', kCtrl, ID_EDIT_PASTE},
    {VK_BACK, kAlt, ID_EDIT_UNDO},
    {VK_DELETE, kShift, ID_EDIT_CUT},
    {kVkF1, kNoModifier, ID_HELP},
    {kVkF2, kNoModifier, ID_INSERT_BODY},
    {kVkF3, kNoModifier, ID_INSERT_LINK},
    {kVkF4, kNoModifier, ID_INSERT_TABLE},
    {kVkF5, kNoModifier, ID_VIEW_REFRESH},
    {kVkF6, kNoModifier, ID_NEXT_PANE},
    {kVkF6, kShift, ID_PREV_PANE},
    {VK_INSERT, kCtrl, ID_EDIT_COPY},
    {VK_INSERT, kShift, ID_EDIT_PASTE},
    {VK_RETURN, kCtrl, ID_INSERT_P},
    {VK_RETURN, kShift, ID_INSERT_BR},
    {'X', kCtrl, ID_EDIT_CUT},
    {'Z', kCtrl, ID_EDIT_UNDO},
};

// Twelve buttons and three gaps. Pictures are matched by position with the gaps left out, so
// ID_INSERT_LINK, the tenth button, uses picture index 9. A button added or moved here needs the
// same change in the picture list.
constexpr int kToolbar[] = {
    ID_FILE_NEW,  ID_FILE_OPEN,    ID_FILE_SAVE,    ID_SEPARATOR,   ID_EDIT_CUT,
    ID_EDIT_COPY, ID_EDIT_PASTE,   ID_SEPARATOR,    ID_INSERT_BR,   ID_INSERT_P,
    ID_INSERT_BODY, ID_INSERT_LINK, ID_INSERT_TABLE, ID_SEPARATOR,  ID_APP_ABOUT,
};

// The first pane's id is 0, which has no row in kStrings; the other four find their texts there.
constexpr int kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_KANA, ID_INDICATOR_CAPS, ID_INDICATOR_NUM,
                               ID_INDICATOR_SCRL};

}  // namespace

std::span<const CommandInfo> Commands() { return kCommands; }

// Both ends are included: 57616 to 57631, sixteen ids, more than the kRecentFileCount entries
// shown.
bool IsRecentFileCommand(int id) { return id >= ID_FILE_MRU_FILE1 && id <= ID_FILE_MRU_FILE16; }

// A recent-file id is first folded to the start of its range, so 57620 finds the row of 57616. The
// row's id can therefore differ from the id asked for, and a caller that needs to know which file
// was chosen must keep its own. Ids without a row, ID_SEPARATOR among them, give nullptr.
const CommandInfo* FindCommand(int id) {
  if (IsRecentFileCommand(id)) id = ID_FILE_MRU_FILE1;
  auto it = std::find_if(std::begin(kCommands), std::end(kCommands),
                         [id](const CommandInfo& c) { return c.id == id; });
  return it == std::end(kCommands) ? nullptr : &*it;
}

// Without a view's answer the result follows from the command's handler. ID_FILE_SAVE, handled by
// the document, is enabled only with an active view, while ID_FILE_OPEN, handled by the
// application, is enabled in either case.
bool IsCommandEnabled(int id, bool hasActiveView, std::optional<bool> viewAnswer) {
  // The view is first on the route; its answer stands when it takes the id.
  if (hasActiveView && viewAnswer) return *viewAnswer;
  const CommandInfo* c = FindCommand(id);
  if (!c) return false;
  switch (c->handler) {
    // Control gets here only when no active view has answered, so a view command has no taker left
    // and is disabled even if a view is active.
    case Handler::View:
    case Handler::Nothing:
      return false;
    case Handler::Document:
    // An active view stands for an active document and its window, so one flag decides both cases.
    case Handler::MainFrameWithDoc:
      return hasActiveView;
    case Handler::MainFrame:
    case Handler::Application:
      return true;
  }
  // Reached only if the handler holds a value that is none of the enumerators.
  return false;
}

// The recent-file range is tested first because kStrings has no rows for those ids. The returned
// view points at a string literal and stays valid for the whole run.
std::optional<std::string_view> LoadString(int id) {
  if (IsRecentFileCommand(id)) return kRecentPrompt;
  for (const StringEntry& s : kStrings)
    if (s.id == id) return s.text;
  return std::nullopt;
}

std::optional<PromptAndTip> CommandPrompt(int id) {
  auto s = LoadString(id);
  if (!s) return std::nullopt;
  const auto lf = s->find('\n');
  // No LF means no tooltip at all, which differs from an empty one: ID_SELECT_ALL has a prompt
  // only.
  if (lf == std::string_view::npos) return PromptAndTip{std::string(*s), std::nullopt};
  // Only the first LF splits; a later one would stay inside the tooltip.
  return PromptAndTip{std::string(s->substr(0, lf)), std::string(s->substr(lf + 1))};
}

// Drops one leading field per step, then returns the text up to the next LF. FilterExt is field 4:
// four steps remove the empty title, both names and the filter name, which leaves ".html" in
// front. The enumerators must keep the order of the string's fields.
std::string DocString(DocField field) {
  // Dereferenced without a test, so kStrings must keep its IDR_LUMBRELTYPE row.
  std::string_view s = *LoadString(IDR_LUMBRELTYPE);
  for (int i = 0; i < static_cast<int>(field); ++i) {
    const auto lf = s.find('\n');
    if (lf == std::string_view::npos) return {};
    s.remove_prefix(lf + 1);
  }
  // The last field has no LF after it; find then gives npos and substr takes all that remains,
  // "HTML Document".
  return std::string(s.substr(0, s.find('\n')));
}

std::span<const MenuItem> Menu(int resource) {
  switch (resource) {
    case IDR_MAINFRAME:
      return kMenu128;
    case IDR_LUMBRELTYPE:
      return kMenu129;
    case IDR_CONTEXTMENU:
      return kMenu130;
  }
  // An unknown resource number gives an empty span, which a caller can loop over without a special
  // case.
  return {};
}

std::string_view MenuItemText(const MenuItem& item) {
  // Pop-ups carry their own text, and separators return the empty text they were built with.
  if (item.kind != MenuKind::Command) return item.text;
  const CommandInfo* c = FindCommand(item.id);
  return c ? c->menuText : std::string_view{};
}

std::span<const Accelerator> Accelerators() { return kAccelerators; }

// Modifiers must match exactly, so Ctrl+Shift+C does not run the Ctrl+C command. Letters must come
// in as upper-case codes, since the table holds 'C' and not 'c'.
std::optional<int> AcceleratorCommand(int key, unsigned modifiers) {
  for (const Accelerator& a : kAccelerators)
    if (a.key == key && a.modifiers == modifiers) return a.command;
  return std::nullopt;
}

std::span<const int> ToolbarButtons() { return kToolbar; }
std::span<const int> StatusIndicators() { return kIndicators; }

}  // namespace lumbrel
