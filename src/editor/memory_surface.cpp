// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/memory_surface.h"

#include <algorithm>
#include <cstring>

#include "editor/char_steps.h"
#include "editor/line_ends.h"
#include "editor/virtual_keys.h"

namespace lumbrel {

namespace {

// Keeps a text in memory with one palette index per byte as its style, and edits it as a text
// control would. Typing, deleting, cutting and pasting go through Replace, which keeps text,
// styles, undo records, selection and insertion style in step; ReplaceRanges, SetText and Undo
// change the text by paths of their own. All four end in NotifyTextChanged, once the new state is
// complete. m_styles must stay as long as m_text, and a change must be recorded before the bytes
// it removes are gone. DefaultKey acts on the message last given to SetCurrentMessage.
enum class WordClass { LineEnd, Space, Word, Punctuation };

WordClass WordClassOf(unsigned char c) {
  if (c == '\r' || c == '\n') return WordClass::LineEnd;
  // Tabs and other control characters count as spaces; CR and LF were taken out just above.
  if (c < 0x20 || c == ' ') return WordClass::Space;
  return IsWordByte(c) ? WordClass::Word : WordClass::Punctuation;
}

// Bytes from 0x80 pass unchanged, so folding never alters part of a multibyte character.
unsigned char FoldAscii(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }

}  // namespace

// The range of cp picks the number of bytes: 0xE9 becomes C3 A9. A negative value, or one from
// 0x110000 up, appends nothing.
void AppendUtf8(std::string& out, int cp) {
  if (cp < 0) return;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x110000) {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// ApplyStyles copies StyleId bytes in as palette indexes, so these four must stay first and in
// this order.
MemorySurface::MemorySurface() { m_palette = {STYLE_TEXT, STYLE_TAG, STYLE_VALUE, STYLE_COMMENT}; }

MemorySurface::MemorySurface(std::string_view text) : MemorySurface() { SetText(text); }

std::optional<std::string>& MemorySurface::Clipboard() {
  static std::optional<std::string> clipboard;
  return clipboard;
}

// Finds the style's slot or appends one. Slots are never moved or removed, so indexes held in
// m_styles and in undo records stay right; an index must fit in one byte, hence the limit of 256.
std::uint8_t MemorySurface::PaletteIndex(const CharStyle& s) {
  for (std::size_t i = 0; i < m_palette.size(); ++i)
    if (m_palette[i] == s) return static_cast<std::uint8_t>(i);
  if (m_palette.size() < 256) {
    m_palette.push_back(s);
    return static_cast<std::uint8_t>(m_palette.size() - 1);
  }
  return 0;  // more than 256 distinct styles: never happens with this program's styles
}

Position MemorySurface::Clamp(Position p) const {
  return std::clamp<Position>(p, 0, static_cast<Position>(m_text.size()));
}

// A position outside the text, its end included, has the default colour.
CharStyle MemorySurface::GetStyleAt(Position pos) const {
  if (pos < 0 || pos >= static_cast<Position>(m_text.size())) return CharStyle{m_defaultColour, false};
  return m_palette[m_styles[pos]];
}

void MemorySurface::SetSel(Position start, Position end) {
  const Position len = static_cast<Position>(m_text.size());
  // -1 stands for the end of the text, for either argument; other values are clamped, and a
  // reversed pair is swapped.
  if (end == -1) end = len;
  start = start == -1 ? len : Clamp(start);
  end = Clamp(end);
  if (start > end) std::swap(start, end);
  // Moving the selection ends the typing run, so text typed afterwards is a new undo step.
  m_typing.End();
  // The ends may be moved off the middle of a character here, so start and end are read back
  // before the style is chosen.
  m_sel = OnCharacters({start, end}, [&](Position p) { return Nearby::Of(m_text, p); });
  start = m_sel.start;
  end = m_sel.end;
  // The insertion style: the byte before an empty selection (the first byte
  // at 0); for a non-empty one, its first byte.
  if (len == 0)
    m_insertionStyle = CharStyle{m_defaultColour, false};
  else if (start == end)
    m_insertionStyle = GetStyleAt(start > 0 ? start - 1 : 0);
  else
    m_insertionStyle = GetStyleAt(start);
}

std::string MemorySurface::GetSelText() const {
  return m_text.substr(m_sel.start, m_sel.end - m_sel.start);
}

// Expects 0 <= start <= end <= text size. A change that would pass the text limit returns before
// anything is touched, so callers can tell a refusal by what did not change.
void MemorySurface::Replace(Position start, Position end, std::string_view text, bool undoable) {
  const std::size_t newSize = m_text.size() - (end - start) + text.size();
  if (newSize > static_cast<std::size_t>(m_textLimit)) return;  // refused whole, never cut
  // Read before the text changes: an insertion takes the insertion style, a replacement the style
  // of the first byte it replaces.
  CharStyle style = start == end ? m_insertionStyle : GetStyleAt(start);
  // Has to come before m_text and m_styles change, as it copies the bytes and styles about to go.
  RecordChange(start, end, static_cast<Position>(text.size()), undoable);
  const std::uint8_t idx = PaletteIndex(style);
  m_text.replace(start, end - start, text);
  // Overwrite the styles in place; move the rest only by the difference.
  const std::size_t removed = end - start, added = text.size(), common = std::min(removed, added);
  // Replacing 5 bytes with 3 overwrites three styles and erases two; replacing 3 with 5 overwrites
  // three and inserts two.
  std::fill_n(m_styles.begin() + start, common, idx);
  if (removed > added)
    m_styles.erase(m_styles.begin() + start + common, m_styles.begin() + end);
  else
    m_styles.insert(m_styles.begin() + start + common, added - common, idx);
  Position caret = start + static_cast<Position>(text.size());
  // A deletion can join a CR and an LF, or the bytes of a character, around the caret.
  caret -= InsideBy(Nearby::Of(m_text, caret));
  m_sel = {caret, caret};
  // Kept for the next insertion, so typing after a deletion goes on in the style of the deleted
  // text.
  m_insertionStyle = style;
  if (!(start == end && text.empty())) m_modified = true;
  NotifyTextChanged({start, end - start, static_cast<Position>(text.size())});
}

// Joins typed text to the last undo record when it carries on from there. Typing "a" and then "b"
// at 0 leaves one record with pos 0 and insertedLength 2, so a single Undo removes both.
void MemorySurface::Type(std::string_view text) {
  // The last record must also end exactly where the selection starts, or a longer insertedLength
  // would cover the wrong bytes.
  const bool continues = m_typing.Continues(m_sel) && !m_undo.empty() &&
                         m_undo.back().pos + m_undo.back().insertedLength == m_sel.start;
  const std::size_t before = m_text.size();
  const bool overSelection = m_sel.start != m_sel.end;  // a step of its own
  if (!continues) {
    ReplaceSel(text, true);
  } else {
    // Taken out first because Replace pushes a record of its own; that one is then overwritten by
    // the longer joined record.
    UndoRecord last = std::move(m_undo.back());
    m_undo.pop_back();
    Replace(m_sel.start, m_sel.end, text, true);
    if (m_text.size() != before) {
      last.insertedLength += static_cast<Position>(text.size());
      m_undo.back() = std::move(last);
    } else {
      m_undo.push_back(std::move(last));  // refused at the text limit
    }
  }
  // Replace has ended the typing run through RecordChange, so it is started again here, after the
  // change. Text typed over a selection starts no run, and what follows it is a separate step.
  if (m_text.size() != before && !overSelection) m_typing.Typed(m_sel.end);
}

void MemorySurface::SetModify(bool modified) {
  m_modified = modified;
  if (!modified) m_typing.End();  // a save: what is typed next is a step of its own
}

void MemorySurface::RecordChange(Position start, Position end, Position insertedLength, bool undoable) {
  m_typing.End();
  if (!undoable) {
    // The older steps' positions no longer fit the text: the control empties
    // its undo buffer here, and so does this surface.
    m_undo.clear();
    return;
  }
  // Of the new text only the length is kept: undoing needs to know how much to take out, and has
  // the old bytes and styles to put back.
  m_undo.push_back(UndoRecord{start, m_text.substr(start, end - start),
                              std::vector<std::uint8_t>(m_styles.begin() + start, m_styles.begin() + end),
                              insertedLength});
}

// The ranges must be in ascending order, must not overlap and must lie inside the text: the size
// sum and the copying between ranges depend on it. Past the text limit nothing is replaced, not
// even the first ranges.
void MemorySurface::ReplaceRanges(std::span<const Match> ranges, std::string_view with) {
  if (ranges.empty()) return;
  std::size_t removed = 0;
  for (const Match& r : ranges) removed += static_cast<std::size_t>(r.end - r.start);
  const std::size_t newSize = m_text.size() - removed + ranges.size() * with.size();
  if (newSize > static_cast<std::size_t>(m_textLimit)) return;
  // Not undoable, so this only empties the undo history and ends the typing run.
  RecordChange(ranges.front().start, ranges.back().end, 0, false);
  // One pass building the new text and styles; each replacement takes the
  // style of the first byte it replaces, as ReplaceSel over the range would.
  std::string text;
  std::vector<std::uint8_t> styles;
  text.reserve(newSize);
  styles.reserve(newSize);
  Position copied = 0;
  std::uint8_t idx = 0;
  for (const Match& r : ranges) {
    text.append(m_text, copied, r.start - copied);
    styles.insert(styles.end(), m_styles.begin() + copied, m_styles.begin() + r.start);
    // The last range's index outlives the loop and gives the insertion style below.
    idx = m_styles[r.start];
    text.append(with);
    styles.insert(styles.end(), with.size(), idx);
    copied = r.end;
  }
  Position caret = static_cast<Position>(text.size());
  // Reported as one change from the first range to the last, measured before the tail is appended.
  // In "a-b-c", replacing both "-" with "++" gives start 1, 3 old bytes and 5 new ones.
  const TextChange change{ranges.front().start, ranges.back().end - ranges.front().start,
                          caret - ranges.front().start};
  text.append(m_text, copied);
  styles.insert(styles.end(), m_styles.begin() + copied, m_styles.end());
  m_text = std::move(text);
  m_styles = std::move(styles);
  // A replacement can leave the caret inside a CR LF pair or a character.
  caret -= InsideBy(Nearby::Of(m_text, caret));
  m_sel = {caret, caret};
  m_insertionStyle = m_palette[idx];
  m_modified = true;
  NotifyTextChanged(change);
}

void MemorySurface::ReplaceSel(std::string_view text, bool undoable) {
  Replace(m_sel.start, m_sel.end, text, undoable);
}

void MemorySurface::SetSelectionStyle(const CharStyle& style) {
  // With nothing selected the style waits for the next insertion; a later SetSel replaces it.
  if (m_sel.start == m_sel.end) {
    m_insertionStyle = style;
    return;
  }
  const std::uint8_t idx = PaletteIndex(style);
  std::fill(m_styles.begin() + m_sel.start, m_styles.begin() + m_sel.end, idx);
}

void MemorySurface::ApplyStyles(Position start, std::span<const StyleId> styles) {
  start = Clamp(start);
  // Styles running past the end of the text are dropped.
  const std::size_t n = std::min<std::size_t>(styles.size(), m_text.size() - start);
  // Palette slots 0..3 are the four styles, in StyleId order: the bytes go
  // over as they are.
  static_assert(sizeof(StyleId) == 1);
  if (n > 0) std::memcpy(m_styles.data() + start, styles.data(), n);
}

void MemorySurface::HideSelection(bool hide, bool /*permanent*/) { m_selectionHidden = hide; }

// Key-downs delete or move the caret, and characters insert text. Other key-downs change nothing
// here.
void MemorySurface::DefaultKey() {
  if (m_current.kind == KeyMessage::KeyDown) {
    switch (m_current.code) {
      case VK_BACK:
        DeleteBackward();
        break;
      case VK_DELETE:
        DeleteForward();
        break;
      case VK_LEFT:
      case VK_RIGHT:
      case VK_UP:
      case VK_DOWN:
      case VK_HOME:
      case VK_END:
      case VK_PRIOR:
      case VK_NEXT:
        MoveCaret(m_current.code);
        break;
      default:
        break;
    }
    return;
  }
  const int c = m_current.code;
  if (c == 13) {
    // Enter types both bytes as one piece of text, so they share an undo record.
    Type("\r\n");
  } else if (c == 9 || (c >= 32 && c != 127)) {
    std::string s;
    AppendUtf8(s, c);
    Type(s);
  }
  // Backspace (8) was handled at key-down; other control characters type nothing.
}

void MemorySurface::DeleteBackward() {
  if (m_sel.start != m_sel.end) {
    ReplaceSel("", true);
    return;
  }
  const Position p = m_sel.start;
  const Position from = p - StepBefore(Nearby::Of(m_text, p));
  // When there is nothing to step over, returning here keeps an empty record out of the undo
  // history.
  if (from == p) return;
  // Selecting the step lets ReplaceSel delete it like any selection, with the same undo and style
  // handling.
  m_sel = {from, p};
  ReplaceSel("", true);
}

void MemorySurface::DeleteForward() {
  if (m_sel.start != m_sel.end) {
    ReplaceSel("", true);
    return;
  }
  const Position p = m_sel.start;
  const Position to = p + StepAfter(Nearby::Of(m_text, p));
  if (to == p) return;
  m_sel = {p, to};
  ReplaceSel("", true);
}

Position MemorySurface::LineStart(Position p) const {
  while (p > 0 && m_text[p - 1] != '\n' && m_text[p - 1] != '\r') --p;
  return p;
}

// Stops before the CR or LF, so a caret put here stays on its line.
Position MemorySurface::LineEnd(Position p) const {
  const Position len = static_cast<Position>(m_text.size());
  while (p < len && m_text[p] != '\r' && m_text[p] != '\n') ++p;
  return p;
}

// Works from the end of the selection and always leaves an empty one. The page keys move one line,
// like the arrows, since this surface has no page height. Columns are counted in bytes.
void MemorySurface::MoveCaret(int key) {
  const Position len = static_cast<Position>(m_text.size());
  Position p = m_sel.end;
  switch (key) {
    case VK_LEFT:
      // With a selection, Left only collapses it to its start, and Right to its end, without a
      // further step.
      if (m_sel.start != m_sel.end) {
        p = m_sel.start;
      } else {
        p -= StepBefore(Nearby::Of(m_text, p));
      }
      break;
    case VK_RIGHT:
      if (m_sel.start != m_sel.end) {
        p = m_sel.end;
      } else {
        p += StepAfter(Nearby::Of(m_text, p));
      }
      break;
    case VK_HOME:
      p = LineStart(p);
      break;
    case VK_END:
      p = LineEnd(p);
      break;
    case VK_UP:
    case VK_PRIOR: {
      const Position start = LineStart(p);
      // On the first line Up goes to the start of the text, whatever the column.
      if (start == 0) {
        p = 0;
        break;
      }
      // Steps back over the line end, both bytes of it for CR LF. In "ab\r\ncd" from 5, start is
      // 4, prevEnd goes from 3 to 2 and prevStart is 0, so column 1 lands at 1.
      Position prevEnd = start - 1;
      if (prevEnd > 0 && m_text[prevEnd] == '\n' && m_text[prevEnd - 1] == '\r') --prevEnd;
      const Position prevStart = LineStart(prevEnd);
      p = std::min(prevStart + (p - start), prevEnd);
      break;
    }
    case VK_DOWN:
    case VK_NEXT: {
      const Position start = LineStart(p);
      Position end = LineEnd(p);
      if (end == len) {
        p = len;
        break;
      }
      Position nextStart = end + 1;
      if (m_text[end] == '\r' && nextStart < len && m_text[nextStart] == '\n') ++nextStart;
      // A shorter next line holds the caret at its end. In "ab\r\ncd" from 1, nextStart is 4 and
      // the caret lands at 5.
      p = std::min(nextStart + (p - start), LineEnd(nextStart));
      break;
    }
    default:
      break;
  }
  // A byte column can fall inside a multibyte character: SetSel lands before it.
  SetSel(p, p);
}

void MemorySurface::SelectWordAt(Position p) {
  const Position len = static_cast<Position>(m_text.size());
  p = Clamp(p);
  p -= InsideBy(Nearby::Of(m_text, p));
  Position at = p;
  // At a line end the character before it decides what is selected, so the line end itself is not.
  if (p == LineEnd(p)) {
    if (p == LineStart(p)) return SetSel(p, p);  // an empty line: nothing to select
    at = p - StepBefore(Nearby::Of(m_text, p));
  }
  // Grows from this byte both ways while the class stays the same. In "ab  cd" a double-click at 2
  // selects both spaces, 2 to 4.
  const WordClass word = WordClassOf(m_text[at]);
  Position start = at, end = at;
  while (start > 0 && WordClassOf(m_text[start - 1]) == word) --start;
  while (end < len && WordClassOf(m_text[end]) == word) ++end;
  SetSel(start, end);
}

// Returns the first match at or after from, without wrapping round to the start; a negative from
// counts as 0, and an empty search text finds nothing.
std::optional<CEditSurface::Match> MemorySurface::FindText(std::string_view what, Position from,
                                                           bool matchCase, bool wholeWord) const {
  const std::size_t n = what.size();
  if (n == 0) return std::nullopt;
  const std::size_t len = m_text.size();
  std::size_t i = static_cast<std::size_t>(std::max<Position>(from, 0));
  // Written as a sum because len - n would wrap when the search text is longer than the text.
  for (; i + n <= len; ++i) {
    bool match = true;
    for (std::size_t k = 0; k < n && match; ++k) {
      const unsigned char a = m_text[i + k], b = what[k];
      match = matchCase ? a == b : FoldAscii(a) == FoldAscii(b);
    }
    if (!match) continue;
    if (wholeWord) {
      const auto byte = [&](std::size_t p) { return static_cast<unsigned char>(m_text[p]); };
      // -1 stands for the missing neighbour at either end of the text. A match that fails at one
      // edge is passed over, and the search resumes one byte later.
      if (!IsWordEdge(i == 0 ? -1 : byte(i - 1), byte(i)) ||
          !IsWordEdge(byte(i + n - 1), i + n == len ? -1 : byte(i + n)))
        continue;
    }
    return Match{static_cast<Position>(i), static_cast<Position>(i + n)};
  }
  return std::nullopt;
}

// Lines end at CR LF, a lone LF or a lone CR, as the text control counts them.
Line MemorySurface::GetLineCount() const {
  // An empty text has one line, and a line end at the very end opens another: "a\r\n" has two.
  Line lines = 1;
  const std::size_t len = m_text.size();
  for (std::size_t i = 0; i < len; ++i) {
    if (m_text[i] == '\r') {
      if (i + 1 < len && m_text[i + 1] == '\n') ++i;
      ++lines;
    } else if (m_text[i] == '\n') {
      ++lines;
    }
  }
  return lines;
}

std::string MemorySurface::GetLine(Line line) const {
  const std::size_t len = m_text.size();
  std::size_t start = 0;
  Line current = 0;
  for (std::size_t i = 0; i < len; ++i) {
    // The position just after a line end is at least 1, so 0 can mean that no line ends here.
    std::size_t next = 0;
    if (m_text[i] == '\r') next = (i + 1 < len && m_text[i + 1] == '\n') ? i + 2 : i + 1;
    else if (m_text[i] == '\n') next = i + 1;
    if (!next) continue;
    // The line is returned with its line end, CR LF included.
    if (current == line) return m_text.substr(start, next - start);
    ++current;
    start = next;
    // The loop's own increment then lands on the first byte of the next line, past the LF of a CR
    // LF.
    i = next - 1;
  }
  // The last line has no line end to find it by; a number past it gives an empty string.
  return current == line ? m_text.substr(start) : std::string();
}

void MemorySurface::SetText(std::string_view text) {
  if (text.size() > static_cast<std::size_t>(m_textLimit)) return;
  // The old length has to be taken before the text is overwritten.
  const TextChange change{0, static_cast<Position>(m_text.size()), static_cast<Position>(text.size())};
  m_text.assign(text);
  m_styles.assign(text.size(), PaletteIndex(CharStyle{m_defaultColour, false}));
  m_undo.clear();
  // Set for any new text, so a caller that wants it unmodified calls SetModify(false) afterwards.
  m_modified = true;
  // Comes after the styles are assigned, because it reads the style at 0 for the insertion style.
  SetSel(0, 0);
  NotifyTextChanged(change);
}

// Swaps the inserted bytes for the removed ones, styles alongside. The record is used up, so there
// is no redo, and the text counts as modified even when it is back to what was saved.
void MemorySurface::Undo() {
  if (m_undo.empty()) return;
  UndoRecord r = std::move(m_undo.back());
  m_undo.pop_back();
  m_text.replace(r.pos, r.insertedLength, r.removed);
  m_styles.erase(m_styles.begin() + r.pos, m_styles.begin() + r.pos + r.insertedLength);
  m_styles.insert(m_styles.begin() + r.pos, r.removedStyles.begin(), r.removedStyles.end());
  m_modified = true;
  const Position caret = r.pos + static_cast<Position>(r.removed.size());
  SetSel(caret, caret);
  NotifyTextChanged({r.pos, r.insertedLength, static_cast<Position>(r.removed.size())});
}

void MemorySurface::Copy() {
  // Without a selection the clipboard keeps what it had.
  if (m_sel.start != m_sel.end) Clipboard() = GetSelText();
}

void MemorySurface::Cut() {
  if (m_sel.start == m_sel.end) return;
  Copy();
  ReplaceSel("", true);
}

void MemorySurface::Paste() {
  const auto& clip = Clipboard();
  if (!clip || clip->empty()) return;
  // Pasted text gets CR LF line ends, so files stay CR LF.
  const std::string text = WithCrLfLineEnds(*clip);
  // The text limit applies to the converted text, which can be longer than the clipboard's.
  ReplaceSel(text, true);
}

bool MemorySurface::CanPaste() const { return Clipboard().has_value() && !Clipboard()->empty(); }

ScreenPoint MemorySurface::GetCaretScreenPos() const {
  // A fixed-pitch grid: 8 pixels a byte, 16 a line, the control at (100, 50).
  const Position p = m_sel.end;
  const auto line = std::count(m_text.begin(), m_text.begin() + p, '\n');
  return ScreenPoint{100 + 8 * (p - LineStart(p)), 50 + 16 * static_cast<int>(line)};
}

void MemorySurface::ShowMessage(const std::string& text) {
  // Recorded before onMessage runs, so the callback already finds its text in messages.
  messages.push_back(text);
  if (onMessage) onMessage(text);
}

void MemorySurface::SetDefaultFormat(const std::string& /*face*/, int /*twips*/, COLORREF colour) {
  m_defaultColour = colour;
  // Bytes already in the text keep their styles; the new colour reaches text set later, or typed
  // into an empty one.
  if (m_text.empty()) m_insertionStyle = CharStyle{colour, false};
}

std::deque<int> MemorySurface::TakePosted() {
  std::deque<int> out;
  // Swapping empties the queue at once, so characters posted while these are handled wait for the
  // next call.
  out.swap(m_posted);
  return out;
}

}  // namespace lumbrel
