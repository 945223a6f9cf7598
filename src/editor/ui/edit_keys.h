// SPDX-License-Identifier: GPL-3.0-or-later
// How the text control reads Qt key events: its editing keys (the only keys
// the control itself handles), the key-down code and the characters a key
// gives the keystroke handler, and which keys it takes before the main
// window's accelerators.
#pragma once

#include <span>
#include <vector>

class QKeyEvent;

namespace lumbrel {

struct KeyBinding {
  int qtKey;
  int modifiers;  // Scintilla's SCMOD_ bits
  int command;    // the Scintilla command bound to it
};

std::span<const KeyBinding> EditingKeys();
// The Scintilla key code of an editing key's Qt key.
int ScintillaKey(int qtKey);

bool IsEditingKey(const QKeyEvent* e);
// The Scintilla command an editing key is bound to; 0 for other keys.
int EditingCommandOf(const QKeyEvent* e);
// Ctrl, Alt or Meta held: the key is a command, never text.
bool IsCommandCombination(const QKeyEvent* e);
int VirtualKeyOf(const QKeyEvent* e);
std::vector<int> CharactersOf(const QKeyEvent* e);
bool ClaimsKey(const QKeyEvent* e);

}  // namespace lumbrel
