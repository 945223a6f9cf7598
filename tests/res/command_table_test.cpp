// SPDX-License-Identifier: GPL-3.0-or-later
#include "res/command_table.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "editor/virtual_keys.h"

namespace lumbrel {
namespace {

// Every command item of a menu tree, depth first.
void CollectCommands(std::span<const MenuItem> items, std::vector<const MenuItem*>& out) {
  // Recurses into popups but records only their commands: the popups themselves and the separators
  // are left out. The pointers refer to the items behind the span, so that storage must outlive
  // the list.
  for (const MenuItem& item : items) {
    if (item.kind == MenuKind::Command) out.push_back(&item);
    if (item.kind == MenuKind::Popup) CollectCommands(item.items, out);
  }
}

std::vector<const MenuItem*> CommandsOf(int menu) {
  std::vector<const MenuItem*> out;
  CollectCommands(Menu(menu), out);
  return out;
}

std::vector<int> IdsOf(std::span<const MenuItem> items) {
  std::vector<int> ids;
  // Looks at one level only, so a popup gives its own id and not those of its items. Separators
  // become ID_SEPARATOR whatever id they hold, which lets the expected lists show where the groups
  // end.
  for (const MenuItem& i : items) ids.push_back(i.kind == MenuKind::Separator ? ID_SEPARATOR : i.id);
  return ids;
}

// The key a hint such as "Ctrl+N" or "Shift+Enter" names, as an accelerator.
std::pair<int, unsigned> ParseHint(std::string hint) {
  unsigned mods = 0;
  // The prefixes are tried once each in this order, so "Ctrl+Shift+X" leaves "X" with both bits
  // set, while "Shift+Ctrl+X" would leave "Ctrl+X", which names no key.
  for (auto [prefix, bit] : {std::pair{"Ctrl+", kCtrl}, {"Shift+", kShift}, {"Alt+", kAlt}}) {
    const std::string p = prefix;
    if (hint.starts_with(p)) {
      mods |= bit;
      hint.erase(0, p.size());
    }
  }
  static const std::map<std::string, int> named = {
      {"Enter", VK_RETURN}, {"F1", kVkF1}, {"F2", kVkF2}, {"F3", kVkF3}, {"F4", kVkF4}, {"F5", kVkF5}};
  if (auto it = named.find(hint); it != named.end()) return {it->second, mods};
  // The character is taken as it stands, with no change of case: "N" gives 'N', which is also its
  // virtual-key code. A lower-case hint would give a different number.
  if (hint.size() == 1) return {hint[0], mods};
  return {-1, mods};
}

TEST(CommandTable, EveryMenuItemIsACommandWithTextAndPrompt) {
  for (int menu : {IDR_MAINFRAME, IDR_LUMBRELTYPE, IDR_CONTEXTMENU}) {
    for (const MenuItem* item : CommandsOf(menu)) {
      SCOPED_TRACE("menu " + std::to_string(menu) + " id " + std::to_string(item->id));
      const CommandInfo* c = FindCommand(item->id);
      // An ASSERT ends the whole test, so the first item without a table entry also ends the check
      // of the items and menus after it.
      ASSERT_NE(c, nullptr);
      EXPECT_FALSE(MenuItemText(*item).empty());
      EXPECT_TRUE(CommandPrompt(item->id).has_value());
    }
  }
}

TEST(CommandTable, KeyHintsInMenuTextsRunTheirCommand) {
  int hints = 0;
  for (int menu : {IDR_MAINFRAME, IDR_LUMBRELTYPE, IDR_CONTEXTMENU}) {
    for (const MenuItem* item : CommandsOf(menu)) {
      const std::string text(MenuItemText(*item));
      // A hint is whatever follows the tab in the menu text: a text ending in a tab and "Ctrl+O"
      // is looked up as 'O' with kCtrl. Items without a tab are passed over.
      const auto tab = text.find('\t');
      if (tab == std::string::npos) continue;
      ++hints;
      const auto [key, mods] = ParseHint(text.substr(tab + 1));
      SCOPED_TRACE(text);
      EXPECT_EQ(AcceleratorCommand(key, mods), std::optional<int>(item->id));
    }
  }
  // Without this the test would pass with nothing checked if no text held a tab.
  EXPECT_GT(hints, 0);
}

// The menu bars only: the context menu gives Paste and <P> the same key, P,
// as it always has.
TEST(CommandTable, AccessKeysAreUniqueWithinEachPopup) {
  for (int menu : {IDR_MAINFRAME, IDR_LUMBRELTYPE}) {
    // The bar itself and the popups directly on it are checked, each as a level of its own; a
    // popup inside a popup is not added.
    std::vector<std::span<const MenuItem>> levels{Menu(menu)};
    for (const MenuItem& top : Menu(menu))
      if (top.kind == MenuKind::Popup) levels.push_back(top.items);
    for (auto items : levels) {
      // A new set for each level, since the same key may serve on the bar and again inside a
      // popup.
      std::set<char> keys;
      for (const MenuItem& item : items) {
        const std::string_view text = MenuItemText(item);
        const auto amp = text.find('&');
        if (amp == std::string_view::npos || amp + 1 >= text.size()) continue;
        // Compares single bytes, so 'f' and 'F' count as different keys. The second member of
        // insert's result is false when the key was taken already.
        EXPECT_TRUE(keys.insert(text[amp + 1]).second) << text;
      }
    }
  }
}

TEST(CommandTable, MenuBarsPerState) {
  // No document: File, View and the Help command on the bar itself.
  auto bar128 = Menu(IDR_MAINFRAME);
  // Must come before the indexing below: the ASSERT stops the test instead of letting it read past
  // a shorter bar.
  ASSERT_EQ(bar128.size(), 3u);
  EXPECT_EQ(bar128[0].text, "ﾌｧｲﾙ(&F)");
  EXPECT_EQ(bar128[1].text, "表示(&V)");
  EXPECT_EQ(bar128[2].kind, MenuKind::Command);
  EXPECT_EQ(bar128[2].id, ID_HELP);
  EXPECT_EQ(IdsOf(bar128[0].items), (std::vector<int>{ID_FILE_NEW, ID_FILE_OPEN, ID_SEPARATOR,
                                                       ID_FILE_MRU_FILE1, ID_SEPARATOR, ID_APP_EXIT}));

  auto bar129 = Menu(IDR_LUMBRELTYPE);
  std::vector<std::string_view> titles;
  for (const MenuItem& m : bar129) titles.push_back(MenuItemText(m));
  EXPECT_EQ(titles, (std::vector<std::string_view>{"ﾌｧｲﾙ(&F)", "編集(&E)", "表示(&V)", "タグ(&T)",
                                                   "ｳｨﾝﾄﾞｳ(&W)", "ヘルプ(&H)"}));
  EXPECT_EQ(IdsOf(bar129[1].items),
            (std::vector<int>{ID_EDIT_UNDO, ID_SEPARATOR, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE,
                              ID_SELECT_ALL, ID_SEPARATOR, ID_EDIT_FIND, ID_EDIT_REPLACE}));

  // The recent-files placeholder starts grayed in both File menus.
  for (auto bar : {bar128, bar129})
    for (const MenuItem& i : bar[0].items)
      if (i.id == ID_FILE_MRU_FILE1) {
        EXPECT_TRUE(i.grayed);
      }

  auto ctx = Menu(IDR_CONTEXTMENU);
  ASSERT_EQ(ctx.size(), 1u);
  EXPECT_EQ(ctx[0].text, "LBMenu");
  EXPECT_EQ(IdsOf(ctx[0].items), (std::vector<int>{ID_EDIT_UNDO, ID_SEPARATOR, ID_EDIT_CUT, ID_EDIT_COPY,
                                                    ID_EDIT_PASTE, ID_SELECT_ALL, ID_SEPARATOR,
                                                    ID_INSERT_BR, ID_INSERT_P}));
}

TEST(CommandTable, NoMenuOffersAbout) {
  for (int menu : {IDR_MAINFRAME, IDR_LUMBRELTYPE, IDR_CONTEXTMENU})
    for (const MenuItem* item : CommandsOf(menu)) EXPECT_NE(item->id, ID_APP_ABOUT);
  // The command is still offered, as the last toolbar button.
  EXPECT_EQ(ToolbarButtons().back(), ID_APP_ABOUT);
}

TEST(CommandTable, ToolbarOrder) {
  // begin and end come from two separate calls, so both must view the same storage.
  const std::vector<int> buttons(ToolbarButtons().begin(), ToolbarButtons().end());
  EXPECT_EQ(buttons, (std::vector<int>{ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_SEPARATOR, ID_EDIT_CUT,
                                       ID_EDIT_COPY, ID_EDIT_PASTE, ID_SEPARATOR, ID_INSERT_BR, ID_INSERT_P,
                                       ID_INSERT_BODY, ID_INSERT_LINK, ID_INSERT_TABLE, ID_SEPARATOR,
                                       ID_APP_ABOUT}));
  for (int id : buttons)
    if (id != ID_SEPARATOR) {
      EXPECT_TRUE(CommandPrompt(id).has_value()) << id;
    }
}

TEST(CommandTable, PromptsAndTooltips) {
  struct Case {
    int id;
    // nullopt here means the id has no prompt at all; a PromptAndTip with nullopt inside means a
    // prompt without a tooltip.
    std::optional<PromptAndTip> expected;
  };
  // The recent-file ids share one prompt across their range: the fourth and the last are tried,
  // and the id after the last must have none.
  const Case cases[] = {
      {ID_FILE_NEW, PromptAndTip{"新規にﾌｧｲﾙを作成", "新規ﾌｧｲﾙ"}},
      {ID_INSERT_BR, PromptAndTip{"<BR>タグの挿入", std::nullopt}},
      {ID_SELECT_ALL, PromptAndTip{"すべて選択", std::nullopt}},
      {ID_VIEW_TOOLBAR, PromptAndTip{"ﾂｰﾙ ﾊﾞｰの 表示/非表示", "ﾂｰﾙ ﾊﾞｰの表示切り替え"}},
      {ID_FILE_MRU_FILE1 + 3, PromptAndTip{"指定のﾌｧｲﾙを開く", std::nullopt}},
      {ID_FILE_MRU_FILE16, PromptAndTip{"指定のﾌｧｲﾙを開く", std::nullopt}},
      {ID_DEFAULT_HELP, std::nullopt},
      {ID_FILE_MRU_FILE16 + 1, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(CommandPrompt(c.id), c.expected) << c.id;
}

TEST(CommandTable, Accelerators) {
  struct Case {
    int key;
    unsigned mods;
    std::optional<int> command;
  };
  // Modifiers must match exactly: Enter with Ctrl or with Shift inserts a tag, but with both, or
  // with neither, it is no accelerator. An empty {} stands for no command.
  const Case cases[] = {
      {VK_RETURN, kShift, ID_INSERT_BR},  {VK_RETURN, kCtrl, ID_INSERT_P},
      {VK_RETURN, kNoModifier, {}},       {VK_RETURN, kCtrl | kShift, {}},
      {VK_BACK, kAlt, ID_EDIT_UNDO},      {VK_BACK, kNoModifier, {}},
      {VK_DELETE, kShift, ID_EDIT_CUT},   {VK_DELETE, kNoModifier, {}},
      {VK_INSERT, kCtrl, ID_EDIT_COPY},   {VK_INSERT, kShift, ID_EDIT_PASTE},
      {kVkF1, kNoModifier, ID_HELP},      {kVkF6, kShift, ID_PREV_PANE},
      {'S', kCtrl, ID_FILE_SAVE},         {'A', kCtrl, {}},
      {'S', kNoModifier, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AcceleratorCommand(c.key, c.mods), c.command) << c.key << "/" << c.mods;
  // The reverse check: the command of each accelerator must be in the command table.
  for (const Accelerator& a : Accelerators()) EXPECT_NE(FindCommand(a.command), nullptr) << a.command;
}

TEST(CommandTable, EnablingFollowsTheRoute) {
  struct Case {
    int id;
    bool hasView;
    // Three answers are possible: true or false when the view takes the command, nullopt when it
    // leaves it to the next receiver.
    std::optional<bool> viewAnswer;
    bool enabled;
  };
  // ID_FILE_SAVE shows the route: disabled with no view, enabled with a view that gives no answer.
  // ID_EDIT_COPY with false shows that a view's refusal is final, and 12345 is an id that nobody
  // takes.
  const Case cases[] = {
      // No document window: only the frame's and the application's commands.
      {ID_FILE_NEW, false, {}, true},
      {ID_FILE_OPEN, false, {}, true},
      {ID_APP_ABOUT, false, {}, true},
      {ID_APP_EXIT, false, {}, true},
      {ID_HELP, false, {}, true},
      {ID_VIEW_TOOLBAR, false, {}, true},
      {ID_FILE_MRU_FILE1 + 2, false, {}, true},
      {ID_FILE_SAVE, false, {}, false},
      {ID_EDIT_CUT, false, {}, false},
      {ID_EDIT_PASTE, false, {}, false},
      {ID_INSERT_BR, false, {}, false},
      {ID_INSERT_TABLE, false, {}, false},
      {ID_WINDOW_CASCADE, false, {}, false},
      // A view's answer stands when it takes the command.
      {ID_EDIT_COPY, true, false, false},
      {ID_EDIT_COPY, true, true, true},
      {ID_INSERT_BR, true, true, true},
      // The view leaves it: the document or the frame takes it, or nobody.
      {ID_FILE_SAVE, true, {}, true},
      {ID_WINDOW_NEW, true, {}, true},
      {ID_EDIT_FIND, true, {}, false},
      {ID_NEXT_PANE, true, {}, false},
      {12345, true, {}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsCommandEnabled(c.id, c.hasView, c.viewAnswer), c.enabled) << c.id << " view " << c.hasView;
}

TEST(CommandTable, DocumentString) {
  EXPECT_EQ(DocString(DocField::WindowTitle), "");
  EXPECT_EQ(DocString(DocField::DocName), "無題");
  EXPECT_EQ(DocString(DocField::FilterName), "HTML ﾌｧｲﾙ (*.html)");
  EXPECT_EQ(DocString(DocField::FilterExt), ".html");
  // The same text is expected as the icon name in the shell handler entry and, with ".desktop"
  // added, as that entry's file id.
  EXPECT_EQ(DocString(DocField::RegTypeId), "Lumbrel.Document");
  EXPECT_EQ(DocString(DocField::RegTypeName), "HTML Document");
  EXPECT_EQ(LoadString(IDR_MAINFRAME), std::optional<std::string_view>("Lumbrel"));
}

}  // namespace
}  // namespace lumbrel
