// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ui/edit_keys.h"

#include <Qsci/qsciscintillabase.h>
#include <QKeyEvent>
#include <algorithm>

#include "editor/virtual_keys.h"

namespace lumbrel {

namespace {

using Sci = QsciScintillaBase;

// The editing keys of a plain text control, and what the control does with
// them. Every other key reaches the handlers or the main window's
// accelerators (Shift+Delete, Ctrl+Insert, Shift+Insert and Alt+Backspace
// among them).
constexpr int S = Sci::SCMOD_SHIFT, C = Sci::SCMOD_CTRL;

// A row matches only its exact set of modifiers, so each combination needs a row of its own:
// Shift+Backspace is listed to delete as plain Backspace does. No row may carry command 0, which
// EditingCommandOf returns for no match.
constexpr KeyBinding kEditingKeys[] = {
    {Qt::Key_Left, 0, Sci::SCI_CHARLEFT},
    {Qt::Key_Left, S, Sci::SCI_CHARLEFTEXTEND},
    {Qt::Key_Left, C, Sci::SCI_WORDLEFT},
    {Qt::Key_Left, C | S, Sci::SCI_WORDLEFTEXTEND},
    {Qt::Key_Right, 0, Sci::SCI_CHARRIGHT},
    {Qt::Key_Right, S, Sci::SCI_CHARRIGHTEXTEND},
    {Qt::Key_Right, C, Sci::SCI_WORDRIGHT},
    {Qt::Key_Right, C | S, Sci::SCI_WORDRIGHTEXTEND},
    {Qt::Key_Up, 0, Sci::SCI_LINEUP},
    {Qt::Key_Up, S, Sci::SCI_LINEUPEXTEND},
    {Qt::Key_Up, C, Sci::SCI_PARAUP},
    {Qt::Key_Up, C | S, Sci::SCI_PARAUPEXTEND},
    {Qt::Key_Down, 0, Sci::SCI_LINEDOWN},
    {Qt::Key_Down, S, Sci::SCI_LINEDOWNEXTEND},
    {Qt::Key_Down, C, Sci::SCI_PARADOWN},
    {Qt::Key_Down, C | S, Sci::SCI_PARADOWNEXTEND},
    {Qt::Key_Home, 0, Sci::SCI_HOME},
    {Qt::Key_Home, S, Sci::SCI_HOMEEXTEND},
    {Qt::Key_Home, C, Sci::SCI_DOCUMENTSTART},
    {Qt::Key_Home, C | S, Sci::SCI_DOCUMENTSTARTEXTEND},
    {Qt::Key_End, 0, Sci::SCI_LINEEND},
    {Qt::Key_End, S, Sci::SCI_LINEENDEXTEND},
    {Qt::Key_End, C, Sci::SCI_DOCUMENTEND},
    {Qt::Key_End, C | S, Sci::SCI_DOCUMENTENDEXTEND},
    {Qt::Key_PageUp, 0, Sci::SCI_PAGEUP},
    {Qt::Key_PageUp, S, Sci::SCI_PAGEUPEXTEND},
    {Qt::Key_PageUp, C, Sci::SCI_STUTTEREDPAGEUP},
    {Qt::Key_PageUp, C | S, Sci::SCI_STUTTEREDPAGEUPEXTEND},
    {Qt::Key_PageDown, 0, Sci::SCI_PAGEDOWN},
    {Qt::Key_PageDown, S, Sci::SCI_PAGEDOWNEXTEND},
    {Qt::Key_PageDown, C, Sci::SCI_STUTTEREDPAGEDOWN},
    {Qt::Key_PageDown, C | S, Sci::SCI_STUTTEREDPAGEDOWNEXTEND},
    {Qt::Key_Delete, 0, Sci::SCI_CLEAR},
    {Qt::Key_Delete, C, Sci::SCI_DELWORDRIGHT},
    {Qt::Key_Backspace, 0, Sci::SCI_DELETEBACK},
    {Qt::Key_Backspace, S, Sci::SCI_DELETEBACK},
    {Qt::Key_Backspace, C, Sci::SCI_DELWORDLEFT},
    {Qt::Key_Insert, 0, Sci::SCI_EDITTOGGLEOVERTYPE},
};

// Alt and Meta are carried over though no row uses them: Alt+Left must differ from plain Left and
// so match nothing. Other Qt flags, such as the keypad one, are dropped, so a keypad arrow matches
// like the ordinary one.
int ScintillaModifiers(Qt::KeyboardModifiers m) {
  return ((m & Qt::ShiftModifier) ? S : 0) | ((m & Qt::ControlModifier) ? C : 0) |
         ((m & Qt::AltModifier) ? Sci::SCMOD_ALT : 0) | ((m & Qt::MetaModifier) ? Sci::SCMOD_META : 0);
}

}  // namespace

std::span<const KeyBinding> EditingKeys() { return kEditingKeys; }

// Covers the same keys as kEditingKeys; a key added there needs a case here too, or it comes out
// as 0.
int ScintillaKey(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Left: return Sci::SCK_LEFT;
    case Qt::Key_Right: return Sci::SCK_RIGHT;
    case Qt::Key_Up: return Sci::SCK_UP;
    case Qt::Key_Down: return Sci::SCK_DOWN;
    case Qt::Key_Home: return Sci::SCK_HOME;
    case Qt::Key_End: return Sci::SCK_END;
    case Qt::Key_PageUp: return Sci::SCK_PRIOR;
    case Qt::Key_PageDown: return Sci::SCK_NEXT;
    case Qt::Key_Delete: return Sci::SCK_DELETE;
    case Qt::Key_Backspace: return Sci::SCK_BACK;
    case Qt::Key_Insert: return Sci::SCK_INSERT;
    default: return 0;
  }
}

int EditingCommandOf(const QKeyEvent* e) {
  const int mods = ScintillaModifiers(e->modifiers());
  for (const KeyBinding& b : kEditingKeys)
    if (b.qtKey == e->key() && b.modifiers == mods) return b.command;
  return 0;
}

bool IsEditingKey(const QKeyEvent* e) { return EditingCommandOf(e) != 0; }

// Shift alone does not count, as it also takes part in typing capitals and symbols.
bool IsCommandCombination(const QKeyEvent* e) {
  return e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

// The key-down code the handlers see for a Qt key.
int VirtualKeyOf(const QKeyEvent* e) {
  struct Named {
    int qtKey;
    int vk;
  };
  static constexpr Named kNamed[] = {
      {Qt::Key_Backspace, VK_BACK}, {Qt::Key_Tab, VK_TAB},       {Qt::Key_Return, VK_RETURN},
      {Qt::Key_Enter, VK_RETURN},   {Qt::Key_Escape, VK_ESCAPE}, {Qt::Key_Space, VK_SPACE},
      {Qt::Key_PageUp, VK_PRIOR},   {Qt::Key_PageDown, VK_NEXT}, {Qt::Key_End, VK_END},
      {Qt::Key_Home, VK_HOME},      {Qt::Key_Left, VK_LEFT},     {Qt::Key_Up, VK_UP},
      {Qt::Key_Right, VK_RIGHT},    {Qt::Key_Down, VK_DOWN},     {Qt::Key_Insert, VK_INSERT},
      {Qt::Key_Delete, VK_DELETE},
  };
  const int key = e->key();
  // Named keys are looked up before the text is considered, since keys such as Tab or Space can
  // carry text and would end up in the punctuation case below.
  for (const Named& n : kNamed)
    if (n.qtKey == key) return n.vk;
  // Qt's codes for these keys are the ASCII codes of the capitals and digits, the same as the
  // virtual-key codes, so they pass unchanged: A is 0x41 in both.
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) return key;
  // The function keys run on without gaps in both numberings: F5 gives 0x70 + 4 = 0x74.
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 0x70 + (key - Qt::Key_F1);
  const QString text = e->text();
  // Only the first UTF-16 unit decides: ";" gives 0xBA, "é" (0xE9) gives 0xE5.
  if (!text.isEmpty()) return text.at(0).unicode() < 0x80 ? 0xBA : 0xE5;  // punctuation; input method
  return 0;
}

// The characters a key makes, as character messages.
std::vector<int> CharactersOf(const QKeyEvent* e) {
  // These codes lie below 32 and the filter further down would drop them, so they are settled by
  // key first.
  switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return {13};
    case Qt::Key_Backspace: return {8};
    case Qt::Key_Tab: return {9};
    case Qt::Key_Escape: return {27};
    default: break;
  }
  std::vector<int> codes;
  // Going through UCS-4 makes a character outside the BMP one code instead of two surrogates.
  // Control characters, which Ctrl with a letter can produce, are left out.
  for (char32_t cp : e->text().toUcs4())
    if (cp >= 32 && cp != 127) codes.push_back(static_cast<int>(cp));
  return codes;
}

// Keys the control takes before the main window's shortcuts see them.
bool ClaimsKey(const QKeyEvent* e) {
  // Has to come before the modifier test, which would turn away editing keys held with Ctrl, such
  // as Ctrl+Left.
  if (IsEditingKey(e)) return true;
  if (IsCommandCombination(e)) return false;
  switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
      // Returns here even when Shift is held, because CharactersOf would still give a code for
      // these keys and the last line would claim them.
      return !(e->modifiers() & Qt::ShiftModifier);
    case Qt::Key_Escape:
      return true;
    default:
      break;
  }
  // What is left is claimed only if it types something: a letter is, while F5 makes no character
  // and goes on to the shortcuts.
  return !CharactersOf(e).empty();
}

}  // namespace lumbrel
