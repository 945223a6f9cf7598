// SPDX-License-Identifier: GPL-3.0-or-later
// An in-memory CEditSurface: the text, a style on every byte, the selection,
// the insertion style, undo and a clipboard, with the control's own key
// handling (DefaultKey) done as a plain multi-line text control does it.
// Message boxes are recorded; posted characters wait in a queue that the
// keyboard driver delivers after the current message.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editor/edit_surface.h"
#include "editor/typing_step.h"

namespace lumbrel {

struct KeyMessage {
  enum Kind { KeyDown, Char } kind = Char;
  int code = 0;
};

class MemorySurface : public CEditSurface {
 public:
  MemorySurface();
  explicit MemorySurface(std::string_view text);

  std::string_view TextView() const override { return m_text; }
  Selection GetSel() const override { return m_sel; }
  void SetSel(Position start, Position end) override;
  void ReplaceSel(std::string_view text, bool undoable) override;
  std::string GetSelText() const override;

  void SetSelectionStyle(const CharStyle& style) override;
  CharStyle GetStyleAt(Position pos) const override;
  CharStyle GetInsertionStyle() const override { return m_insertionStyle; }
  void ApplyStyles(Position start, std::span<const StyleId> styles) override;
  void HideSelection(bool hide, bool permanent) override;
  bool IsSelectionHidden() const override { return m_selectionHidden; }

  void DefaultKey() override;
  void PostChar(int code) override { m_posted.push_back(code); }

  std::optional<Match> FindText(std::string_view what, Position from, bool matchCase,
                                bool wholeWord) const override;
  void ReplaceRanges(std::span<const Match> ranges, std::string_view with) override;

  Line GetLineCount() const override;
  std::string GetLine(Line line) const override;
  void SetText(std::string_view text) override;

  bool GetModify() const override { return m_modified; }
  void SetModify(bool modified) override;
  bool CanUndo() const override { return !m_undo.empty(); }
  void Undo() override;

  void Cut() override;
  void Copy() override;
  void Paste() override;
  bool CanPaste() const override;

  ScreenPoint GetCaretScreenPos() const override;
  void ShowMessage(const std::string& text) override;

  void SetDefaultFormat(const std::string& face, int twips, COLORREF colour) override;
  void SetTextLimit(Position bytes) override { m_textLimit = bytes; }
  Position GetTextLimit() const override { return m_textLimit; }

  // A double-click at p: selects the run of word characters, spaces or
  // punctuation there (at a line end, the one before it), as the control
  // does; every byte from 0x80 counts as a word character.
  void SelectWordAt(Position p);

  // The message now being processed, which DefaultKey handles.
  void SetCurrentMessage(KeyMessage m) { m_current = m; }
  // Characters posted since the last call, oldest first.
  std::deque<int> TakePosted();

  // Message boxes shown so far; onMessage runs while a box is "open".
  std::vector<std::string> messages;
  std::function<void(const std::string&)> onMessage;

  // The process-wide in-memory clipboard.
  static std::optional<std::string>& Clipboard();

 private:
  struct UndoRecord {
    Position pos;
    std::string removed;
    std::vector<std::uint8_t> removedStyles;
    Position insertedLength;
  };
  std::uint8_t PaletteIndex(const CharStyle& s);
  void Replace(Position start, Position end, std::string_view text, bool undoable);
  // Typed text: one undo step with the text typed just before it.
  void Type(std::string_view text);
  // Called before [start, end) becomes insertedLength new bytes: an undoable
  // change is recorded; any other change drops the whole history.
  void RecordChange(Position start, Position end, Position insertedLength, bool undoable);
  void DeleteBackward();
  void DeleteForward();
  void MoveCaret(int key);
  Position LineStart(Position p) const;
  Position LineEnd(Position p) const;
  Position Clamp(Position p) const;

  std::string m_text;
  std::vector<std::uint8_t> m_styles;  // index into m_palette, one per byte
  std::vector<CharStyle> m_palette;
  Selection m_sel;
  CharStyle m_insertionStyle = STYLE_TEXT;
  COLORREF m_defaultColour = 0;
  bool m_selectionHidden = false;
  bool m_modified = false;
  Position m_textLimit = kTextLimit;
  std::vector<UndoRecord> m_undo;
  TypingStep m_typing;
  KeyMessage m_current;
  std::deque<int> m_posted;
};

// Appends the UTF-8 encoding of a code point (text typed through an input
// method arrives one code point at a time).
void AppendUtf8(std::string& out, int codePoint);

}  // namespace lumbrel
