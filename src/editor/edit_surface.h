// SPDX-License-Identifier: GPL-3.0-or-later
// The narrow view through which all editing logic reads and changes a
// document's text. Implemented by MemorySurface (in-memory, for the core and
// its tests) and by CHtmlEdit (the QScintilla text control).
//
// Positions are byte offsets into the UTF-8 text; CR LF counts two, a
// multibyte character counts its bytes. Nothing here may include Qt.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "editor/text_pieces.h"

namespace lumbrel {

using Position = std::int32_t;  // byte offset into the text
using Line = std::int32_t;      // line index from 0
using COLORREF = std::uint32_t; // 0x00BBGGRR

constexpr COLORREF RGB(unsigned r, unsigned g, unsigned b) {
  return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16);
}

struct CharStyle {
  COLORREF colour = 0;
  bool bold = false;
  friend bool operator==(const CharStyle&, const CharStyle&) = default;
};

inline constexpr CharStyle STYLE_TEXT{0x00000000, false};
inline constexpr CharStyle STYLE_TAG{0x00FF0000, true};
inline constexpr CharStyle STYLE_VALUE{0x000000FF, true};
inline constexpr CharStyle STYLE_COMMENT{0x00008000, false};

// The four styles by index, for bulk styling: the recolour computes one id
// per byte and hands them over in one call.
enum class StyleId : std::uint8_t { Text = 0, Tag = 1, Value = 2, Comment = 3 };
inline constexpr CharStyle kStyles[4] = {STYLE_TEXT, STYLE_TAG, STYLE_VALUE, STYLE_COMMENT};
constexpr CharStyle StyleOf(StyleId id) { return kStyles[static_cast<int>(id)]; }
// The id of one of the four styles; nullopt for any other style.
std::optional<StyleId> StyleIdOf(const CharStyle& s);

std::ostream& operator<<(std::ostream& os, const CharStyle& s);

// The bytes of words, for whole-word searches: ASCII letters and digits, "_"
// and every byte of a multibyte character.
constexpr bool IsWordByte(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ||
         c >= 0x80;
}
// Whether a whole word may start or end between two bytes: not both are word
// bytes. -1 stands for the start or the end of the text.
constexpr bool IsWordEdge(int before, int after) {
  return before < 0 || after < 0 || !IsWordByte(static_cast<unsigned char>(before)) ||
         !IsWordByte(static_cast<unsigned char>(after));
}

struct Selection {
  Position start = 0;
  Position end = 0;
  friend bool operator==(const Selection&, const Selection&) = default;
};
std::ostream& operator<<(std::ostream& os, const Selection& s);

struct ScreenPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

// The largest text (bytes) the control accepts.
inline constexpr Position kTextLimit = 134217728;

// One change of the text: `removed` bytes at `from` gave way to `inserted`
// new ones; the bytes after them moved by the difference.
struct TextChange {
  Position from = 0;
  Position removed = 0;
  Position inserted = 0;
  friend bool operator==(const TextChange&, const TextChange&) = default;
};
std::ostream& operator<<(std::ostream& os, const TextChange& c);

// Told about every change of the text's bytes, in the order they happen. A
// control may tell just before the bytes change: an observer reads nothing
// of the text then.
class TextChangeObserver {
 public:
  virtual ~TextChangeObserver() = default;
  virtual void OnTextChanged(const TextChange& change) = 0;
};

class CEditSurface {
 public:
  virtual ~CEditSurface() = default;

  // The whole text: GetText copies, TextView does not. A view is valid until
  // the text next changes.
  virtual std::string GetText() const { return std::string(TextView()); }
  virtual std::string_view TextView() const = 0;
  // The bytes before `end` (clamped to the text), valid as a view is: all
  // that checks looking back from the caret read. A control may give them
  // without joining up the text after `end`.
  virtual std::string_view TextBefore(Position end) const {
    const std::string_view t = TextView();
    return t.substr(0, static_cast<std::size_t>(std::clamp<Position>(end, 0, static_cast<Position>(t.size()))));
  }
  virtual Position GetTextLength() const { return static_cast<Position>(TextView().size()); }

  virtual Selection GetSel() const = 0;
  // end -1: end of text; start > end: the bytes between the two. Sets the
  // insertion style.
  virtual void SetSel(Position start, Position end) = 0;
  virtual void ReplaceSel(std::string_view text, bool undoable) = 0;
  virtual std::string GetSelText() const = 0;

  virtual void SetSelectionStyle(const CharStyle& style) = 0;
  virtual CharStyle GetStyleAt(Position pos) const = 0;
  virtual CharStyle GetInsertionStyle() const = 0;
  // Styles the bytes [start, start + styles.size()) with the four styles; the
  // same bytes and styles as selecting and styling them run by run, but
  // leaves the selection and the insertion style alone.
  virtual void ApplyStyles(Position start, std::span<const StyleId> styles) = 0;
  virtual void HideSelection(bool hide, bool permanent) = 0;
  virtual bool IsSelectionHidden() const = 0;

  // The control's own handling of the keystroke message being processed.
  virtual void DefaultKey() = 0;
  // Queues a character message, handled after the current one.
  virtual void PostChar(int code) = 0;

  struct Match {
    Position start = 0;
    Position end = 0;
    friend bool operator==(const Match&, const Match&) = default;
  };
  // Forward search from `from` to the end. An empty `what` finds nothing. A
  // whole-word match does not have word bytes on both sides of either end.
  virtual std::optional<Match> FindText(std::string_view what, Position from, bool matchCase,
                                        bool wholeWord) const = 0;
  // Replaces each of `ranges` (non-empty, in order, not overlapping, in the
  // text as it is) with `with`, unrecorded for undo: the text, styles,
  // selection, insertion style and modified flag that selecting each range in
  // turn, as the earlier ones moved it, and ReplaceSel(with, false) leave,
  // without moving the selection or the view per range. The caller keeps the
  // result within the text limit; a result beyond it is refused whole.
  virtual void ReplaceRanges(std::span<const Match> ranges, std::string_view with) = 0;

  virtual Line GetLineCount() const = 0;
  // The bytes of the line, its line break included when it has one.
  virtual std::string GetLine(Line line) const = 0;
  // Replaces the whole text; not recorded for undo.
  virtual void SetText(std::string_view text) = 0;
  // The same with `size` bytes that `next` gives a piece at a time (false
  // once none is left), each let go once the surface has it: a control may
  // take a large text without a second whole copy.
  virtual void TakeText(std::size_t size, const std::function<bool(std::string&)>& next);
  void TakeText(TextPieces text);

  virtual bool GetModify() const = 0;
  virtual void SetModify(bool modified) = 0;
  virtual bool CanUndo() const = 0;
  virtual void Undo() = 0;

  virtual void Cut() = 0;
  virtual void Copy() = 0;
  virtual void Paste() = 0;
  virtual bool CanPaste() const = 0;

  virtual ScreenPoint GetCaretScreenPos() const = 0;
  // Modal message box owned by the control; returns when closed.
  virtual void ShowMessage(const std::string& text) = 0;

  virtual void SetDefaultFormat(const std::string& face, int twips, COLORREF colour) = 0;
  virtual void SetTextLimit(Position bytes) = 0;
  virtual Position GetTextLimit() const = 0;

  // Observers of text changes (the scanner's state cache). Not owned.
  void AddObserver(TextChangeObserver* o);
  void RemoveObserver(TextChangeObserver* o);
  // Objects that live as long as the surface and watch its text; found again
  // by type with FindAttachment.
  template <class T>
  T* FindAttachment() const {
    for (auto& a : m_attachments)
      if (auto* p = dynamic_cast<T*>(a.get())) return p;
    return nullptr;
  }
  template <class T>
  T& Attach(std::unique_ptr<T> a) {
    T& ref = *a;
    AddObserver(a.get());
    m_attachments.push_back(std::move(a));
    return ref;
  }
  // The attachment of type T, made on first use. An attachment that only
  // memoises answers about the text (the scanner's state cache) leaves the
  // surface as it was, so a const surface may take one.
  template <class T>
  T& FindOrAttach() const {
    if (T* p = FindAttachment<T>()) return *p;
    auto a = std::make_unique<T>();
    T& ref = *a;
    m_observers.push_back(a.get());
    m_attachments.push_back(std::move(a));
    return ref;
  }

 protected:
  CEditSurface() = default;
  CEditSurface(const CEditSurface&) = delete;
  CEditSurface& operator=(const CEditSurface&) = delete;
  void NotifyTextChanged(const TextChange& change);

 private:
  mutable std::vector<TextChangeObserver*> m_observers;
  mutable std::vector<std::unique_ptr<TextChangeObserver>> m_attachments;
};

}  // namespace lumbrel
