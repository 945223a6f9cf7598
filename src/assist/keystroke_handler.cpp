// SPDX-License-Identifier: GPL-3.0-or-later
#include "assist/keystroke_handler.h"

#include <utility>

#include "assist/tag_scanner.h"
#include "editor/virtual_keys.h"

namespace lumbrel {

namespace {

// Decides for a typed character how it enters the text, which style it gets, which warning follows
// and what the completion list offers. OnChar admits one character at a time and HandleChar picks
// the handler by its code. The handlers scan the surface's text, and since Type changes that text,
// a scan before it and one after it can differ. m_popupMode records which list is open, and so
// what Enter, space, "=" and ">" accept; OnKeyDown uses it to decide which keys the list takes.
constexpr const char* kCloseTagFirst = "先にタグを閉じてください";
constexpr const char* kOutsideTag = "タグの外です。";
constexpr const char* kDoubleQuoteMissing = "「”」が足りません。";
constexpr const char* kSingleQuoteMissing = "「’」が足りません。";
constexpr const char* kInvalidOpenBracket = "不正な'<'です";
constexpr const char* kEqualsRepeated = "'='が連続しています。";

}  // namespace

KeystrokeHandler::KeystrokeHandler(CEditSurface& surface, CCompletionListDlg& popup,
                                   ColorPicker& colorPicker)
    : m_surface(surface), m_popup(popup), m_colorPicker(colorPicker) {}

void KeystrokeHandler::HidePopup() {
  if (m_popupMode == PM_NONE) return;
  m_popup.Hide();
  m_popupMode = PM_NONE;
}

// OnEquals can have the list on screen while the mode is still PM_NONE; HidePopup would return
// early there and leave it standing.
void KeystrokeHandler::ClosePopupWindow() {
  m_popup.Hide();
  m_popupMode = PM_NONE;
}

void KeystrokeHandler::ShowAttributes() {
  // Showing empties the rows, so the fill must follow.
  m_popup.ShowAtCaret(m_surface);
  m_popup.FillAttributes();
}

void KeystrokeHandler::OnChar(int code) {
  if (m_handlingChar) {
    m_heldBack.push_back(code);
    return;
  }
  // Clears the flag on leaving the block, even by an exception; otherwise later characters would
  // be held back for good.
  struct Busy {
    bool& flag;
    explicit Busy(bool& f) : flag(f) { flag = true; }
    ~Busy() { flag = false; }
  };
  {
    Busy busy(m_handlingChar);
    HandleChar(code);
  }
  // The exchange empties m_heldBack first, so a character held back during the posting goes into a
  // fresh vector and not into the one being looped over.
  for (int held : std::exchange(m_heldBack, {})) m_surface.PostChar(held);
}

void KeystrokeHandler::HandleChar(int code) {
  const Selection arrival = m_surface.GetSel();
  const Position p = arrival.end;
  // A character typed over a selection lands at its start; the tests on the
  // typed character and the bytes before it look there, not at p.
  const Position landed = arrival.start;
  // Read before a handler changes the text. At position 0 there is no byte before, and '\0' stands
  // in.
  const char byteBeforeP = p > 0 ? m_surface.TextBefore(p)[p - 1] : '\0';

  // The cases are ASCII codes; both quote characters share one handler.
  switch (code) {
    case 8: OnBackspace(p); break;
    case 13: OnEnter(p); break;
    case 32: OnSpace(p); break;
    case 34:
    case 39: OnQuote(code); break;
    case 45: OnHyphen(landed); break;
    case 60: OnOpenBracket(landed); break;
    case 61: OnEquals(p, byteBeforeP); break;
    case 62: OnCloseBracket(p, landed); break;
    default: OnOtherChar(); break;
  }
}

void KeystrokeHandler::ReplaceToken(Position p, const std::string& suffix) {
  // The token begins one past the position returned: with 0 returned and p at 3, bytes 1 and 2 are
  // replaced.
  const Position from = FindTokenStart(m_surface) + 1;
  std::string text;
  if (m_popup.GetCount() > 0)
    text = m_popup.GetSelectedName();
  else  // an empty list offers nothing: the word typed stands
    text = std::string(m_surface.TextBefore(p).substr(from, p - from));
  text += suffix;
  m_surface.SetSel(from, p);
  m_surface.ReplaceSel(text, true);
}

bool KeystrokeHandler::AcceptSelectedFile(Position p) {
  const int row = m_popup.GetCurSel();
  if (row < 0 || row >= m_popup.GetCount()) return false;
  const std::string name = m_popup.GetRowText(row);
  m_surface.SetSel(FindTokenStart(m_surface) + 1, p);
  // Set on the selection before it is replaced, so that the quoted name takes the value style; the
  // caret then goes back to the tag style for what is typed next.
  m_surface.SetSelectionStyle(STYLE_VALUE);
  m_surface.ReplaceSel("\"" + name + "\"", true);
  StyleAtCaret(STYLE_TAG);
  return true;
}

void KeystrokeHandler::OnOpenBracket(Position landed) {
  if (ScanTagContext(m_surface) == TC_TAG) {
    // Typed, reported, then typed again over itself in plain text style.
    Type();
    m_surface.SetSel(landed, landed + 1);
    Show(kCloseTagFirst);
    m_surface.SetSelectionStyle(STYLE_TEXT);
    Type();
    return;
  }
  StyleAtCaret(STYLE_TAG);
  Type();
  // Called after "<" is typed, so the list is placed by the caret behind it.
  m_popup.ShowAtCaret(m_surface);
  m_popup.FillTags();
  m_popupMode = PM_TAGS;
}

void KeystrokeHandler::OnCloseBracket(Position p, Position landed) {
  if (m_popupMode == PM_TAGS || m_popupMode == PM_ATTRS) {
    ReplaceToken(p, "");
    HidePopup();
    landed = m_surface.GetSel().start;  // the ">" follows the accepted name
  }
  Type();

  const std::string_view t2 = m_surface.TextView();
  const Position len2 = static_cast<Position>(t2.size());
  // In "<!-- a -->" the ">" lands at 9 and the dashes are at 7 and 8, so bytes 7 to 9 are styled.
  // The return below skips the tag and quote checks. The test for 2 keeps the index from going
  // negative.
  if (landed >= 2 && landed < len2 && t2[landed - 2] == '-' && t2[landed - 1] == '-') {
    // The selection serves only to set the style, so it is hidden until the caret is back behind
    // the ">".
    m_surface.HideSelection(true, true);
    m_surface.SetSel(landed + 1, landed - 2);
    m_surface.SetSelectionStyle(STYLE_TAG);
    m_surface.SetSel(landed + 1, landed + 1);
    m_surface.HideSelection(false, true);
    HidePopup();
    return;
  }

  if (ScanTagContext(m_surface) == TC_OVERCLOSED) {
    // The ">" stays selected after the message, so the next character typed replaces it.
    m_surface.SetSel(landed, landed + 1);
    Show(kOutsideTag);
    return;
  }
  if (!IsDoubleQuoteBalanced(m_surface)) Show(kDoubleQuoteMissing);
  if (!IsSingleQuoteBalanced(m_surface)) Show(kSingleQuoteMissing);
  StyleAtCaret(STYLE_TEXT);
  HidePopup();
  // Done last, because selecting the stray bracket moves the selection away from the caret that
  // was just given the text style.
  const Position stray = FindStrayOpenBracket(m_surface);
  if (stray != -1) {
    m_surface.SetSel(stray, stray + 1);
    Show(kInvalidOpenBracket);
  }
}

void KeystrokeHandler::OnBackspace(Position p) {
  // The control deleted at key-down; p already describes the text after it.
  Type();
  if (p > 0) {
    // The file list depends on the "=" that brought it up and the attribute list on its space;
    // once that character is deleted, the list closes.
    if (m_popupMode == PM_FILES && !HasEqualsSinceSpace(m_surface)) HidePopup();
    if (m_popupMode == PM_ATTRS && !HasSpaceSinceOpenBracket(m_surface)) HidePopup();
  }
  const bool inTag = ScanTagContext(m_surface) == TC_TAG;
  if (!inTag && m_popupMode == PM_TAGS) HidePopup();
  if (!inTag) StyleAtCaret(STYLE_TEXT);
  Type();
  // A list still open follows the shortened word.
  if (m_popupMode != PM_NONE) m_popup.SelectByPrefix(GetCurrentToken(m_surface));
}

void KeystrokeHandler::OnEnter(Position p) {
  switch (m_popupMode) {
    case PM_TAGS:
    case PM_ATTRS:
      // Enter is used up by accepting the name: Type is not called, so no line break goes in.
      ReplaceToken(p, "");
      HidePopup();
      break;
    case PM_FILES:
      // With no row selected nothing is inserted, but the list still closes.
      AcceptSelectedFile(p);
      HidePopup();
      break;
    case PM_NONE:
      Type();
      break;
  }
}

void KeystrokeHandler::OnSpace(Position p) {
  switch (m_popupMode) {
    case PM_TAGS:
    case PM_ATTRS:
      ReplaceToken(p, " ");
      HidePopup();
      break;
    case PM_FILES:
      AcceptSelectedFile(p);
      // Inserted apart from the name, so the space goes in even when no file was accepted.
      m_surface.ReplaceSel(" ", true);
      HidePopup();
      break;
    case PM_NONE:
      Type();
      break;
  }
  // Tested with the space already in the text, so accepting a tag name with a space leads straight
  // to its attributes.
  if (ScanTagContext(m_surface) == TC_TAG) {
    ShowAttributes();
    m_popupMode = PM_ATTRS;
  }
}

void KeystrokeHandler::OnEquals(Position p, char byteBeforeP) {
  // Accepting the tag name sets PM_NONE, so the "=" itself is still to be typed further down.
  if (m_popupMode == PM_TAGS) {
    ReplaceToken(p, "");
    HidePopup();
  }
  // Set once the "=" is in the text. Typed over a selection it can leave the
  // tag it was typed in (the selection held the "<"); it must not be typed twice.
  bool equalsTyped = false;
  bool listShownForLookup = false;
  if (m_popupMode == PM_ATTRS) {
    ReplaceToken(p, "=");
    equalsTyped = true;
  } else if (ScanTagContext(m_surface) == TC_TAG) {
    // The attribute name typed before the "=" picks its row; the mode waits
    // for the kind of that attribute.
    ShowAttributes();
    m_popup.SelectByPrefix(GetCurrentToken(m_surface));
    // Hiding also empties the rows just filled. The lookup below then has row -1, gets VK_PLAIN
    // and opens no new file list.
    if (m_popupMode == PM_FILES) HidePopup();
    listShownForLookup = m_popupMode == PM_NONE;
    // The byte was read on arrival: for the second "=" of "a==" it is the first one. The character
    // is still typed before the message.
    if (GetCurrentToken(m_surface).empty() && byteBeforeP == '=') {
      Type();
      Show(kEqualsRepeated);
      ClosePopupWindow();
      return;
    }
    Type();
    equalsTyped = true;
  }

  if (ScanTagContext(m_surface) != TC_TAG) {
    if (!equalsTyped) Type();
    if (listShownForLookup) ClosePopupWindow();
    return;
  }
  // If the token is empty after the "=", the search changes nothing and the row picked for the
  // attribute name still decides the kind.
  m_popup.SelectByPrefix(GetCurrentToken(m_surface));
  switch (m_popup.GetValueKind(m_popup.GetCurSel())) {
    case VK_FILES:
      // GetValueKind has listed the files.
      m_popupMode = PM_FILES;
      break;
    case VK_COLOR:
      // The list goes before the colour dialog opens.
      ClosePopupWindow();
      PickColor();
      break;
    case VK_PLAIN:
      ClosePopupWindow();
      break;
  }
}

void KeystrokeHandler::PickColor() {
  const std::optional<COLORREF> colour = m_colorPicker.PickColor();
  // Without a colour, the "=" stays with no value behind it.
  if (!colour) return;
  StyleAtCaret(STYLE_VALUE);
  m_surface.ReplaceSel(FormatQuotedHtmlColor(*colour), true);
  StyleAtCaret(STYLE_TAG);
}

void KeystrokeHandler::OnQuote(int code) {
  // Tested before the quote is typed: balanced quotes mean this one opens a value, unbalanced ones
  // that it closes it.
  const bool balanced =
      code == 34 ? IsDoubleQuoteBalanced(m_surface) : IsSingleQuoteBalanced(m_surface);
  HidePopup();
  if (ScanTagContext(m_surface) == TC_TAG) {
    if (balanced) {  // opens a value
      StyleAtCaret(STYLE_VALUE);
      Type();
    } else {  // closes it, in the value's style
      Type();
      StyleAtCaret(STYLE_TAG);
    }
    return;
  }
  StyleAtCaret(STYLE_TEXT);
  Type();
}

void KeystrokeHandler::OnHyphen(Position landed) {
  const std::string_view t = m_surface.TextBefore(landed);
  // With "<!-" at bytes 0 to 2, the new hyphen lands at 3 and completes "<!--"; a smaller landed
  // would index before the text. The result is kept because Type changes the text that was viewed.
  const bool opensComment =
      landed > 2 && t[landed - 3] == '<' && t[landed - 2] == '!' && t[landed - 1] == '-';
  Type();
  if (opensComment) {
    StyleAtCaret(STYLE_COMMENT);
    // The caret is in a comment now: a tag list still open from the "<" would
    // take the comment's closing ">" for an accepted tag name.
    HidePopup();
  }
}

void KeystrokeHandler::OnOtherChar() {
  switch (ScanTagContext(m_surface)) {
    case TC_TAG: {
      // An unbalanced quote means the caret is inside a value, where no name is searched for.
      if (!IsSingleQuoteBalanced(m_surface) || !IsDoubleQuoteBalanced(m_surface)) {
        StyleAtCaret(STYLE_VALUE);
        Type();
        return;
      }
      StyleAtCaret(STYLE_TAG);
      Type();
      // Searched after typing, so the token includes the new character.
      if (m_popupMode != PM_NONE) m_popup.SelectByPrefix(GetCurrentToken(m_surface));
      const Position stray = FindStrayOpenBracket(m_surface);
      // Scanned again, since the typed character may have changed the context.
      if (stray != -1 && ScanTagContext(m_surface) == TC_TAG) {
        m_surface.SetSel(stray, stray + 1);
        Show(kInvalidOpenBracket);
      }
      return;
    }
    case TC_COMMENT:
      StyleAtCaret(STYLE_COMMENT);
      Type();
      return;
    case TC_TEXT:
    case TC_OVERCLOSED:
      StyleAtCaret(STYLE_TEXT);
      Type();
      return;
  }
}

void KeystrokeHandler::OnKeyDown(int key) {
  if (m_popupMode == PM_NONE) {
    m_surface.DefaultKey();
    return;
  }
  // With a list open, these keys don't reach the control: Left and Right close the list without
  // moving the caret, Up and Down move only the selection. Other keys go through and leave the
  // list open.
  switch (key) {
    case VK_ESCAPE:
    case VK_LEFT:
    case VK_RIGHT:
      HidePopup();
      break;
    case VK_UP:
      m_popup.MoveSelectionUp();
      break;
    case VK_DOWN:
      m_popup.MoveSelectionDown();
      break;
    default:
      m_surface.DefaultKey();
      break;
  }
}

}  // namespace lumbrel
