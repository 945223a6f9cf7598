// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ui/html_edit.h"

#include <QApplication>
#include <QClipboard>
#include <algorithm>
#include <utility>

#include "insert/ui/app_message_box.h"
#include "assist/recolor.h"
#include "assist/ui/completion_popup.h"
#include "editor/ui/clipboard_offer.h"
#include "editor/ui/clipboard_text.h"
#include "file/freed_memory.h"
#include "editor/ui/html_edit_accessible.h"
#include "editor/ui/style_numbers.h"
#include "editor/line_ends.h"
#include "editor/memory_surface.h"
#include "editor/ui/edit_keys.h"

namespace lumbrel {

namespace {

// Styles are moved between the control and us this many bytes at a time.
constexpr Position kStyleChunk = 65536;
// Room left after a whole text is put in, for the first keys typed.
constexpr std::size_t kTypingRoom = 1 << 16;

void ShowOwnerlessMessage(const std::string& text) { ShowAppMessage(nullptr, text); }

}  // namespace

CHtmlEdit::CHtmlEdit(QWidget* parent, const std::string& dataDir) : QsciScintilla(parent) {
  setFrameShape(QFrame::NoFrame);
  setUtf8(true);
  Send(SCI_SETCODEPAGE, SC_CP_UTF8);
  Send(SCI_SETEOLMODE, SC_EOL_CRLF);
  // No lexer: every style byte is ours.
  Send(SCI_SETLEXER, SCLEX_CONTAINER);
  Send(SCI_SETWRAPMODE, SC_WRAP_NONE);
  // The horizontal bar spans the longest line shown, as a plain text control's
  // does, not a fixed width: no bar for short lines, and long ones reachable.
  Send(SCI_SETSCROLLWIDTH, 1);
  Send(SCI_SETSCROLLWIDTHTRACKING, 1);
  Send(SCI_SETPASTECONVERTENDINGS, 1);
  // Told before each change, never after: QScintilla answers the after-change
  // notifications by counting the characters up to the change, a pass over
  // the text on every keystroke.
  // (The mask passes a notification sharing any bit with it, so it names no
  // SC_PERFORMED_ bit; the notifications still carry theirs.)
  Send(SCI_SETMODEVENTMASK, SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE);
  for (int margin = 0; margin < 5; ++margin) Send(SCI_SETMARGINWIDTHN, margin, 0);
  setContextMenuPolicy(Qt::NoContextMenu);
  // Text dropped or pasted with the middle button would bypass the text
  // limit and the styles; files dropped go on to the main window.
  setAcceptDrops(false);
  viewport()->setAcceptDrops(false);
  BindEditingKeys();
  DefineSharedStyles();

  connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
          [this](int pos, int type, const char*, int length, int, int, int, int, int, int) {
            OnModified(pos, type, length);
          });
  connect(this, &QsciScintillaBase::SCN_STYLENEEDED, this, [this](int pos) { OnStyleNeeded(pos); });
  HtmlEditAccessible::Install();
  connect(this, &QsciScintillaBase::SCN_UPDATEUI, this,
          [this](int) { HtmlEditAccessible::CaretMayHaveMoved(this); });

  m_popup = std::make_unique<CCompletionListDlg>(dataDir, ShowOwnerlessMessage);
  m_popupWindow = std::make_unique<CompletionPopup>(*m_popup);
  m_popup->SetWindow(m_popupWindow.get());
  m_handler = std::make_unique<KeystrokeHandler>(*this, *m_popup, m_picker);
}

CHtmlEdit::~CHtmlEdit() { m_popup->SetWindow(nullptr); }

void CHtmlEdit::BindEditingKeys() {
  Send(SCI_CLEARALLCMDKEYS);
  for (const KeyBinding& b : EditingKeys())
    Send(SCI_ASSIGNCMDKEY, ScintillaKey(b.qtKey) + (b.modifiers << 16), b.command);
}

void CHtmlEdit::RecolorAll() {
  lumbrel::RecolorStyles(*this);
  m_idleCheckpoints.Recolored();
}

void CHtmlEdit::HidePopup() { m_handler->HidePopup(); }

void CHtmlEdit::ShareTextOf(CHtmlEdit& other) {
  setDocument(other.document());
  m_forcedModify = other.m_forcedModify;
  m_puttingWholeText = other.m_puttingWholeText;
}

// ---- styles

int CHtmlEdit::StyleNumber(const CharStyle& style) {
  StyleNumbers& table = StyleNumbers::Shared();
  const std::optional<int> number = table.NumberOf(style);
  if (table.Count() > m_definedStyles) DefineSharedStyles();
  return number.value_or(0);  // every number taken: never with this program's styles
}

void CHtmlEdit::DefineStyle(int number, const CharStyle& style) {
  Send(SCI_STYLESETFORE, number, static_cast<long>(style.colour));
  Send(SCI_STYLESETBOLD, number, style.bold);
}

void CHtmlEdit::DefineSharedStyles() {
  const StyleNumbers& table = StyleNumbers::Shared();
  for (; m_definedStyles < table.Count(); ++m_definedStyles)
    DefineStyle(table.NumberAt(m_definedStyles), table.StyleAt(m_definedStyles));
}

void CHtmlEdit::StyleRange(Position start, Position length, int number) {
  if (length <= 0) return;
  Send(SCI_STARTSTYLING, start, 0xFF);
  Send(SCI_SETSTYLING, length, number);
}

CharStyle CHtmlEdit::GetStyleAt(Position pos) const {
  if (pos < 0 || pos >= GetTextLength()) return CharStyle{m_defaultColour, false};
  return StyleNumbers::Shared().StyleOf(static_cast<int>(Send(SCI_GETSTYLEAT, pos)));
}

void CHtmlEdit::SetSelectionStyle(const CharStyle& style) {
  const Selection sel = GetSel();
  if (sel.start == sel.end) {
    m_insertionStyle = style;
    return;
  }
  StyleRange(sel.start, sel.end - sel.start, StyleNumber(style));
}

void CHtmlEdit::ReadStyles(Position start, Position end,
                           const std::function<bool(std::span<const char>)>& take) const {
  std::vector<char> styles(static_cast<std::size_t>(kStyleChunk) + 1);
  for (Position at = std::max<Position>(start, 0); at < end; at += kStyleChunk) {
    const Position n = std::min<Position>(kStyleChunk, end - at);
    const long got = SendScintilla(SCI_GETSTYLERANGE, static_cast<long>(at), static_cast<long>(at + n), styles.data());
    if (got <= 0 || !take(std::span<const char>(styles.data(), static_cast<std::size_t>(got)))) return;
  }
}

void CHtmlEdit::PutStyles(Position start, const StyleRuns& styles) {
  styles.Expand(kStyleChunk, [&](Position offset, std::span<const char> chunk) {
    Send(SCI_STARTSTYLING, start + offset, 0xFF);
    SendScintilla(SCI_SETSTYLINGEX, static_cast<uintptr_t>(chunk.size()), chunk.data());
  });
}

void CHtmlEdit::ApplyStyles(Position start, std::span<const StyleId> styles) {
  const Position len = GetTextLength();
  start = std::clamp<Position>(start, 0, len);
  const auto n = std::min<std::size_t>(styles.size(), static_cast<std::size_t>(len - start));
  if (n == 0) return;
  // Ids 0..3 are style numbers 0..3: the bytes go over as they are.
  Send(SCI_STARTSTYLING, start, 0xFF);
  SendScintilla(SCI_SETSTYLINGEX, static_cast<uintptr_t>(n),
                reinterpret_cast<const char*>(styles.data()));
}

void CHtmlEdit::SetDefaultFormat(const std::string& face, int twips, COLORREF colour) {
  Send(SCI_STYLESETFONT, STYLE_DEFAULT, reinterpret_cast<long>(face.c_str()));
  Send(SCI_STYLESETSIZEFRACTIONAL, STYLE_DEFAULT, twips * SC_FONT_SIZE_MULTIPLIER / 20);
  Send(SCI_STYLESETFORE, STYLE_DEFAULT, static_cast<long>(colour));
  Send(SCI_STYLESETBOLD, STYLE_DEFAULT, 0);
  Send(SCI_STYLESETITALIC, STYLE_DEFAULT, 0);
  Send(SCI_STYLESETUNDERLINE, STYLE_DEFAULT, 0);
  Send(SCI_STYLECLEARALL);
  m_definedStyles = 0;
  DefineSharedStyles();
  m_defaultColour = colour;
  if (GetTextLength() == 0) m_insertionStyle = CharStyle{colour, false};
}

void CHtmlEdit::HideSelection(bool hide, bool /*permanent*/) {
  Send(SCI_HIDESELECTION, hide);
  m_selectionHidden = hide;
}

void CHtmlEdit::OnStyleNeeded(int position) {
  // Nothing to compute: styles are set as text arrives. Marking the text
  // styled stops the control asking again on every paint.
  Send(SCI_STARTSTYLING, position, 0xFF);
}

void CHtmlEdit::paintEvent(QPaintEvent* e) {
  // Another view of the same document may have numbered a style since.
  if (StyleNumbers::Shared().Count() > m_definedStyles) DefineSharedStyles();
  PlacePreedit();  // a composition moves with the caret, scrolled or not
  QsciScintilla::paintEvent(e);
  m_idleCheckpoints.Painted();
}

// ---- text and selection

std::string_view CHtmlEdit::TextView() const {
  const long len = Send(SCI_GETLENGTH);
  if (len == 0) return {};
  // The text is in one piece while the buffer's gap is at either end; the gap
  // goes to the nearer one, since the next edit brings it back to the caret.
  const long gap = Send(SCI_GETGAPPOSITION);
  const char* text = gap < len - gap
                         ? reinterpret_cast<const char*>(Send(SCI_GETRANGEPOINTER, 0, len))
                         : static_cast<const char*>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
  return {text, static_cast<std::size_t>(len)};
}

std::string_view CHtmlEdit::TextBefore(Position end) const {
  end = std::clamp<Position>(end, 0, GetTextLength());
  if (end == 0) return {};
  // Typing leaves the gap at the caret: the bytes before it are one piece.
  if (Send(SCI_GETGAPPOSITION) >= end)
    return {reinterpret_cast<const char*>(Send(SCI_GETRANGEPOINTER, 0, end)), static_cast<std::size_t>(end)};
  return TextView().substr(0, static_cast<std::size_t>(end));
}

Selection CHtmlEdit::GetSel() const {
  return {static_cast<Position>(Send(SCI_GETSELECTIONSTART)),
          static_cast<Position>(Send(SCI_GETSELECTIONEND))};
}

void CHtmlEdit::InsertionStyleFromSelection() {
  const Selection sel = GetSel();
  if (GetTextLength() == 0)
    m_insertionStyle = CharStyle{m_defaultColour, false};
  else if (sel.start == sel.end)
    m_insertionStyle = GetStyleAt(sel.start > 0 ? sel.start - 1 : 0);
  else
    m_insertionStyle = GetStyleAt(sel.start);
}

void CHtmlEdit::SetSel(Position start, Position end) {
  m_typing.End();
  const Position len = GetTextLength();
  if (end == -1) end = len;
  start = start == -1 ? len : std::clamp<Position>(start, 0, len);
  end = std::clamp<Position>(end, 0, len);
  if (start > end) std::swap(start, end);
  if (Send(SCI_GETSELECTIONMODE) == SC_SEL_STREAM) {
    // As SCI_SETSEL, but the selected text is not copied out to be offered
    // as the X selection, which the control does on every change (a copy of
    // the whole text for Select All); the middle button pastes nothing here.
    Send(SCI_SETSELECTION, end, start);
    Send(SCI_SCROLLCARET);
    HtmlEditAccessible::CaretMayHaveMoved(this);  // no update notification comes
  } else {
    Send(SCI_SETSEL, start, end);
  }
  KeepSelectionOnCharacters();
  InsertionStyleFromSelection();
}

Position CHtmlEdit::GetTextLength() const { return static_cast<Position>(Send(SCI_GETLENGTH)); }

// A range of bytes without making the text contiguous (which would move the
// buffer's gap: costly when edits and reads alternate, as in Replace All).
std::string CHtmlEdit::GetTextRange(Position start, Position end) const {
  std::string out(static_cast<std::size_t>(end - start) + 1, '\0');
  SendScintilla(SCI_GETTEXTRANGE, start, end, out.data());
  out.resize(static_cast<std::size_t>(end - start));
  return out;
}

std::string CHtmlEdit::GetSelText() const {
  const Selection sel = GetSel();
  return GetTextRange(sel.start, sel.end);
}

bool CHtmlEdit::Replace(Position start, Position end, std::string_view text, bool undoable,
                        std::optional<CharStyle> style, bool typed) {
  const std::size_t newSize = GetTextLength() - (end - start) + text.size();
  if (newSize > static_cast<std::size_t>(m_textLimit)) return false;  // refused whole, never cut
  const CharStyle st = style ? *style : start == end ? m_insertionStyle : GetStyleAt(start);
  const int number = StyleNumber(st);
  const ChangeScope scope(*this);
  const bool changes = !(start == end && text.empty());
  // Typed at the caret, the text goes in as a lone insertion, which the
  // control's history joins to an insertion just before it; an empty group
  // keeps it from joining when it begins a step.
  const bool typing = typed && undoable && start == end;
  if (typing) {
    if (!m_typing.Continues({start, end})) {
      Send(SCI_BEGINUNDOACTION);
      Send(SCI_ENDUNDOACTION);
    }
    const std::string terminated(text);
    SendScintilla(SCI_INSERTTEXT, static_cast<uintptr_t>(start), terminated.c_str());
  } else {
    m_typing.End();
    if (undoable) Send(SCI_BEGINUNDOACTION);
    else Send(SCI_SETUNDOCOLLECTION, 0);
    Send(SCI_SETTARGETRANGE, start, end);
    SendScintilla(SCI_REPLACETARGET, static_cast<uintptr_t>(text.size()), text.data());
  }
  StyleRange(start, static_cast<Position>(text.size()), number);
  if (undoable && !typing) Send(SCI_ENDUNDOACTION);
  else if (!undoable) EndUnrecordedChange(changes);
  Send(SCI_GOTOPOS, start + static_cast<Position>(text.size()));
  KeepSelectionOnCharacters();  // a deletion can join a CR and an LF around the caret
  m_insertionStyle = st;
  if (typing) m_typing.Typed(start + static_cast<Position>(text.size()));
  return true;
}

void CHtmlEdit::EndUnrecordedChange(bool changed) {
  m_typing.End();
  Send(SCI_SETUNDOCOLLECTION, 1);
  Send(SCI_EMPTYUNDOBUFFER);
  m_deletedStyles.clear();
  if (changed) *m_forcedModify = true;
}

void CHtmlEdit::ReplaceRanges(std::span<const Match> ranges, std::string_view with) {
  if (ranges.empty()) return;
  std::int64_t size = GetTextLength();
  for (const Match& r : ranges) size += static_cast<std::int64_t>(with.size()) - (r.end - r.start);
  if (size > m_textLimit) return;
  const ChangeScope scope(*this);
  Send(SCI_SETUNDOCOLLECTION, 0);
  // Each range moved by the replacements before it; the selection and the
  // view are set once, at the end.
  Position shift = 0;
  CharStyle st;
  for (const Match& r : ranges) {
    const Position start = r.start + shift;
    st = GetStyleAt(start);
    Send(SCI_SETTARGETRANGE, start, r.end + shift);
    SendScintilla(SCI_REPLACETARGET, static_cast<uintptr_t>(with.size()), with.data());
    StyleRange(start, static_cast<Position>(with.size()), StyleNumber(st));
    shift += static_cast<Position>(with.size()) - (r.end - r.start);
  }
  EndUnrecordedChange(true);
  Send(SCI_GOTOPOS, ranges.back().end + shift);
  // A replacement can leave the caret inside a CR LF pair or a character.
  KeepSelectionOnCharacters();
  m_insertionStyle = st;
}

void CHtmlEdit::ReplaceSel(std::string_view text, bool undoable) {
  const Selection sel = GetSel();
  Replace(sel.start, sel.end, text, undoable);
}

void CHtmlEdit::InsertTyped(std::string_view text) {
  const Selection sel = GetSel();
  if (sel.start == sel.end && Send(SCI_GETOVERTYPE)) {
    // Overtype replaces the character after the caret, but never a line end.
    const Position p = sel.start;
    const Line line = static_cast<Line>(Send(SCI_LINEFROMPOSITION, p));
    if (p < Send(SCI_GETLINEENDPOSITION, line)) {
      Replace(p, static_cast<Position>(Send(SCI_POSITIONAFTER, p)), text, true, m_insertionStyle);
      return;
    }
  }
  Replace(sel.start, sel.end, text, true, std::nullopt, true);
}

void CHtmlEdit::SetText(std::string_view text) {
  PutWholeText(text.size(), [&] { SendScintilla(SCI_ADDTEXT, static_cast<uintptr_t>(text.size()), text.data()); });
}

void CHtmlEdit::TakeText(std::size_t size, const std::function<bool(std::string&)>& next) {
  PutWholeText(size, [&] {
    for (std::string piece; next(piece); ReturnFreedMemory()) {
      SendScintilla(SCI_APPENDTEXT, static_cast<uintptr_t>(piece.size()), piece.data());
      std::string().swap(piece);
    }
  });
}

void CHtmlEdit::PutWholeText(std::size_t size, const std::function<void()>& put) {
  if (size > static_cast<std::size_t>(m_textLimit)) return;
  const ChangeScope scope(*this);
  Send(SCI_SETUNDOCOLLECTION, 0);
  Send(SCI_CLEARALL);
  // A whole new text has styles, whether or not the old one's were set aside.
  Send(SCI_HOLDSTYLES, 1);
  // Room for all of it first: a buffer grown as the text comes is copied to
  // a larger one each time, and held twice while it is. A little more, so
  // the first keys typed do not grow it again.
  Send(SCI_ALLOCATE, static_cast<unsigned long>(size) + kTypingRoom);
  // Inserts are told to no one here (the entered-text marks ask for them):
  // the control would count the characters up to each piece, a pass over
  // the text so far for every piece of it.
  const long mask = Send(SCI_GETMODEVENTMASK);
  Send(SCI_SETMODEVENTMASK, mask & ~SC_MOD_INSERTTEXT);
  *m_puttingWholeText = true;
  put();
  *m_puttingWholeText = false;
  Send(SCI_SETMODEVENTMASK, mask);
  // The control gives inserted text style 0: only another default needs
  // the pass over all of it.
  if (const int number = StyleNumber(CharStyle{m_defaultColour, false}); number != 0)
    StyleRange(0, static_cast<Position>(size), number);
  Send(SCI_SETUNDOCOLLECTION, 1);
  Send(SCI_EMPTYUNDOBUFFER);
  m_deletedStyles.clear();
  m_typing.End();
  *m_forcedModify = true;
  Send(SCI_GOTOPOS, 0);
  InsertionStyleFromSelection();
}

std::optional<CEditSurface::Match> CHtmlEdit::FindText(std::string_view what, Position from,
                                                       bool matchCase, bool wholeWord) const {
  if (what.empty()) return std::nullopt;
  const Position len = GetTextLength();
  const long savedStart = Send(SCI_GETTARGETSTART), savedEnd = Send(SCI_GETTARGETEND);
  Send(SCI_SETSEARCHFLAGS, matchCase ? SCFIND_MATCHCASE : 0);
  std::optional<Match> found;
  // Word boundaries are checked here, where a word is what the whole-word
  // search of the rest of the program takes for one.
  for (Position at = std::clamp<Position>(from, 0, len); at < len && !found;) {
    Send(SCI_SETTARGETRANGE, at, len);
    const long r = SendScintilla(SCI_SEARCHINTARGET, static_cast<uintptr_t>(what.size()), what.data());
    if (r < 0) break;
    const Match m{static_cast<Position>(r), static_cast<Position>(Send(SCI_GETTARGETEND))};
    const auto byte = [&](Position p) { return static_cast<unsigned char>(Send(SCI_GETCHARAT, p)); };
    const bool startOk = IsWordEdge(m.start == 0 ? -1 : byte(m.start - 1), byte(m.start));
    const bool endOk = IsWordEdge(byte(m.end - 1), m.end == len ? -1 : byte(m.end));
    if (!wholeWord || (startOk && endOk)) found = m;
    else at = static_cast<Position>(Send(SCI_POSITIONAFTER, m.start));
  }
  Send(SCI_SETTARGETRANGE, savedStart, savedEnd);
  return found;
}

Line CHtmlEdit::GetLineCount() const { return static_cast<Line>(Send(SCI_GETLINECOUNT)); }

std::string CHtmlEdit::GetLine(Line line) const {
  const Line count = GetLineCount();
  if (line < 0 || line >= count) return {};
  const auto start = static_cast<Position>(Send(SCI_POSITIONFROMLINE, line));
  const Position end =
      line + 1 < count ? static_cast<Position>(Send(SCI_POSITIONFROMLINE, line + 1)) : GetTextLength();
  return GetTextRange(start, end);
}

// ---- modified flag, undo, clipboard

bool CHtmlEdit::GetModify() const { return *m_forcedModify || Send(SCI_GETMODIFY); }

void CHtmlEdit::SetModify(bool modified) {
  // A save point: the control's history starts a new step there, and so do we.
  if (!modified) {
    Send(SCI_SETSAVEPOINT);
    m_typing.End();
  }
  *m_forcedModify = modified;
}

bool CHtmlEdit::CanUndo() const { return Send(SCI_CANUNDO); }

void CHtmlEdit::Undo() {
  if (!CanUndo()) return;
  const ChangeScope scope(*this);
  m_typing.End();
  m_restyleAfterUndo.clear();
  Send(SCI_UNDO);
  for (const DeletedStyles& d : m_restyleAfterUndo) PutStyles(d.pos, d.styles);
  m_restyleAfterUndo.clear();
  KeepSelectionOnCharacters();
  InsertionStyleFromSelection();
}

void CHtmlEdit::OnModified(int pos, int type, int length) {
  if (!(type & (SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE)) || length <= 0) return;
  const bool undoing = type & SC_PERFORMED_UNDO;
  if (type & SC_MOD_BEFOREDELETE) {
    m_deletedStyle = GetStyleAt(pos);
    if ((type & SC_PERFORMED_USER) && Send(SCI_GETUNDOCOLLECTION)) {
      DeletedStyles d{pos, {}};
      ReadStyles(pos, pos + length, [&](std::span<const char> styles) {
        d.styles.Append(styles);
        return true;
      });
      m_deletedStyles.push_back(std::move(d));
    }
    if (undoing) {
      // Later steps of the same undo move the bytes brought back before.
      std::erase_if(m_restyleAfterUndo, [&](const DeletedStyles& r) {
        return r.pos < pos + length && r.pos + r.styles.size() > pos;
      });
      for (DeletedStyles& r : m_restyleAfterUndo)
        if (r.pos >= pos + length) r.pos -= length;
    }
  } else if (undoing) {
    for (DeletedStyles& r : m_restyleAfterUndo)
      if (r.pos >= pos) r.pos += length;
    if (!m_deletedStyles.empty() && m_deletedStyles.back().pos == pos &&
        m_deletedStyles.back().styles.size() == length) {
      m_restyleAfterUndo.push_back(std::move(m_deletedStyles.back()));
      m_deletedStyles.pop_back();
    }
  }
  const bool deleting = type & SC_MOD_BEFOREDELETE;
  NotifyTextChanged({pos, deleting ? length : 0, deleting ? 0 : length});
  m_textChanged = true;
  if (m_changeScopes == 0)  // a change none of our operations made
    QMetaObject::invokeMethod(this, [this] { ReportTextChange(); }, Qt::QueuedConnection);
}

void CHtmlEdit::ReportTextChange() {
  if (!std::exchange(m_textChanged, false)) return;
  emit textChanged();
}

CHtmlEdit::ChangeScope::ChangeScope(CHtmlEdit& edit) : m_edit(edit) { ++m_edit.m_changeScopes; }

CHtmlEdit::ChangeScope::~ChangeScope() {
  if (--m_edit.m_changeScopes == 0) m_edit.ReportTextChange();
}

void CHtmlEdit::Copy() {
  const std::string sel = GetSelText();
  if (!sel.empty()) PutTextOnClipboard(sel);
}

void CHtmlEdit::Cut() {
  if (GetSelText().empty()) return;
  Copy();
  ReplaceSel("", true);
}

void CHtmlEdit::Paste() {
  // Pasted text gets CR LF line ends, so files stay CR LF.
  const std::string text = WithCrLfLineEnds(TextFromClipboard());
  if (!text.empty()) ReplaceSel(text, true);
}

bool CHtmlEdit::CanPaste() const { return ClipboardOffersText(); }

}  // namespace lumbrel
