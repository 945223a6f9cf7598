// SPDX-License-Identifier: GPL-3.0-or-later
// The program's whole command surface as data: command ids, who handles each
// command, the string table (prompts before the LF, tooltips after it, and
// the other numbered strings), menus 128, 129 and 130, accelerator table 128,
// toolbar 128 and the status bar's panes. The frames build their menus,
// actions and bars from this and nothing else. No Qt here.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace lumbrel {

// Command ids: the framework's standard ones and the program's own.
enum CommandId : int {
  ID_SEPARATOR = 0,
  ID_FILE_NEW = 57600,
  ID_FILE_OPEN = 57601,
  ID_FILE_CLOSE = 57602,
  ID_FILE_SAVE = 57603,
  ID_FILE_SAVE_AS = 57604,
  ID_FILE_MRU_FILE1 = 57616,
  ID_FILE_MRU_FILE16 = 57631,
  ID_EDIT_COPY = 57634,
  ID_EDIT_CUT = 57635,
  ID_EDIT_FIND = 57636,
  ID_EDIT_PASTE = 57637,
  ID_EDIT_REPLACE = 57641,
  ID_EDIT_UNDO = 57643,
  ID_WINDOW_NEW = 57648,
  ID_WINDOW_ARRANGE = 57649,
  ID_WINDOW_CASCADE = 57650,
  ID_WINDOW_TILE_HORZ = 57651,
  ID_APP_ABOUT = 57664,
  ID_APP_EXIT = 57665,
  ID_HELP_INDEX = 57666,
  ID_HELP_FINDER = 57667,
  ID_CONTEXT_HELP = 57669,
  ID_HELP = 57670,
  ID_DEFAULT_HELP = 57671,
  ID_NEXT_PANE = 57680,
  ID_PREV_PANE = 57681,
  ID_INDICATOR_CAPS = 59137,
  ID_INDICATOR_NUM = 59138,
  ID_INDICATOR_SCRL = 59139,
  ID_INDICATOR_KANA = 59142,
  ID_VIEW_TOOLBAR = 59392,
  ID_VIEW_STATUS_BAR = 59393,
  ID_SELECT_ALL = 32771,
  ID_VIEW_REFRESH = 32772,
  ID_INSERT_BR = 32777,
  ID_INSERT_P = 32778,
  ID_INSERT_BODY = 32780,
  ID_INSERT_LINK = 32781,
  ID_INSERT_TABLE = 32782,
};

// The recent-files entries the menu shows.
inline constexpr int kRecentFileCount = 4;

// Resource numbers.
inline constexpr int IDR_MAINFRAME = 128;    // main window: menu, keys, toolbar, icon, title
inline constexpr int IDR_LUMBRELTYPE = 129;  // document template: document string, menu, icon
inline constexpr int IDR_CONTEXTMENU = 130;  // the text's context menu
inline constexpr int IDD_ABOUTBOX = 100;
inline constexpr int AFX_IDS_WINDOW_PROMPT = 61215;  // the Window menu's document entries
// The prompts of a window's system menu items.
inline constexpr int AFX_IDS_SCSIZE = 61184;
inline constexpr int AFX_IDS_SCMOVE = 61185;
inline constexpr int AFX_IDS_SCMINIMIZE = 61186;
inline constexpr int AFX_IDS_SCMAXIMIZE = 61187;
inline constexpr int AFX_IDS_SCNEXTWINDOW = 61188;
inline constexpr int AFX_IDS_SCPREVWINDOW = 61189;
inline constexpr int AFX_IDS_SCCLOSE = 61190;
inline constexpr int AFX_IDS_SCRESTORE = 61202;
inline constexpr int AFX_IDS_SCTASKLIST = 61203;
// The help topic the Help command opens.
inline constexpr int kHelpContext = 1;

// Where routing finds a command's handler when no view takes it.
enum class Handler {
  View,              // the active view; nothing without one
  Document,          // the active document; nothing without one
  MainFrameWithDoc,  // the main frame, acting on the active document window
  MainFrame,         // the main frame, in every state
  Application,       // the application object, in every state
  Nothing,           // taken by the framework and ignored (no split panes)
};

struct CommandInfo {
  int id;
  std::string_view name;      // the id's symbolic name
  std::string_view menuText;  // with "&" access key and "\t" key hint; empty: on no menu
  Handler handler;
};

// Every command of the program, one row each (the recent files by their
// first id only).
std::span<const CommandInfo> Commands();
const CommandInfo* FindCommand(int id);
bool IsRecentFileCommand(int id);

// Whether a command is enabled. viewAnswer is the active view's update
// answer (nullopt: the view does not take the command, or there is no view).
bool IsCommandEnabled(int id, bool hasActiveView, std::optional<bool> viewAnswer);

// The string table. nullopt where no string has the id.
std::optional<std::string_view> LoadString(int id);

struct PromptAndTip {
  std::string prompt;
  std::optional<std::string> tooltip;  // nullopt: the string has no LF
  friend bool operator==(const PromptAndTip&, const PromptAndTip&) = default;
};
// Splits the command's string at its first LF; nullopt without a string.
std::optional<PromptAndTip> CommandPrompt(int id);

// The fields of string 129, the document string, in order.
enum class DocField { WindowTitle, DocName, FileNewName, FilterName, FilterExt, RegTypeId, RegTypeName };
std::string DocString(DocField field);

// A menu: items are commands, separators or pop-ups with items of their own.
enum class MenuKind { Command, Separator, Popup };
struct MenuItem {
  MenuKind kind;
  int id = 0;                  // Command
  std::string_view text;       // Popup; a command's text is its CommandInfo's
  std::span<const MenuItem> items;  // Popup
  bool grayed = false;
};
// Menu 128, 129 or 130: the items of its bar (130: one pop-up, "LBMenu").
std::span<const MenuItem> Menu(int resource);
// The text a command item shows.
std::string_view MenuItemText(const MenuItem& item);

// Accelerator table 128. Keys are platform virtual-key codes.
enum KeyModifier : unsigned { kNoModifier = 0, kShift = 1, kCtrl = 2, kAlt = 4 };
inline constexpr int kVkF1 = 0x70;
inline constexpr int kVkF2 = 0x71;
inline constexpr int kVkF3 = 0x72;
inline constexpr int kVkF4 = 0x73;
inline constexpr int kVkF5 = 0x74;
inline constexpr int kVkF6 = 0x75;
struct Accelerator {
  int key;             // virtual-key code; letters are their upper-case ASCII
  unsigned modifiers;  // KeyModifier bits
  int command;
};
std::span<const Accelerator> Accelerators();
// The command a key chord runs, or nullopt: what the text control must leave
// to the frames.
std::optional<int> AcceleratorCommand(int key, unsigned modifiers);

// Toolbar 128, left to right: command ids, ID_SEPARATOR for a gap. The
// n-th non-separator button shows the n-th toolbar picture.
std::span<const int> ToolbarButtons();
// Status bar panes, left to right.
std::span<const int> StatusIndicators();

}  // namespace lumbrel
