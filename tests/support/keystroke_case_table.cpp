// SPDX-License-Identifier: GPL-3.0-or-later
// The keystroke handler's cases. Word lists and files: see keystroke_cases.h.
// Tag rows sort as "!--\tcomment" A BODY BR "TABLE\tテーブル" TD TR; attribute
// rows ALINK BACKGROUND BGCOLOR HREF NAME TEXT; file rows about.html Back.png
// index.html. "setup" keys are typed the way a user gets to the start state.
#include "support/keystroke_cases.h"

namespace lumbrel::test {

namespace {

// Keeps the typing assistant's expected behaviour as data: two functions each build a static
// vector of rows and return it by reference, and RunKeystrokeCase plays a row. A row gives the
// starting text, the setup keys that bring up a popup state, the keys under test and the results.
// Members a row leaves out take the defaults of KeystrokeCase, and some defaults are checked as
// well: without .mode the popup must be hidden, without .messages no box may appear and without
// .colors no dialog, while a null .styled or .row checks nothing.
const std::string kCloseTagFirst = "先にタグを閉じてください";
// Expected when ">" is typed where no tag is open: the bracket stays in the text and ends up
// selected. After "abc" that gives "abc[>]"; over the selection in "ab[cdef]" the bracket first
// replaces "cdef", giving "ab[>]". If the popup accepts a name on the same key, the selection has
// to follow the bracket: "a>><" with A chosen becomes "a>><A[>]", one byte further on than where
// the caret stood.
const std::string kOutsideTag = "タグの外です。";
// Unlike a ">" outside a tag, one typed with a quote still open is left unselected, with the caret
// after it: <A HREF="x becomes <A HREF="x> plus this message. When both kinds of quote are open,
// two messages are expected with this one first. The runner compares the messages as an ordered
// vector, so swapping them fails the row.
const std::string kDoubleQuoteMissing = "「”」が足りません。";
// Appears in the row where both kinds of quote are open, <A B="x C='y. The single quote there
// comes after a double quote that was never closed, and it is still expected to be reported in its
// own right.
const std::string kSingleQuoteMissing = "「’」が足りません。";
// In the rows that expect this, the selection lands on the stray "<" and not on the character just
// typed. Typing ">" after "< a" gives "[<] a>", and typing "1" after "<" gives "[<]1" with the tag
// list still open. Escape right after "<" adds no text but gives the same report, "[<]", this time
// with the popup closed.
const std::string kInvalidOpenBracket = "不正な'<'です";
// Expected when "=" directly follows another "=": "<A HREF=" becomes "<A HREF==" and the second
// sign stays in the text. With letters between the two, as in "<A HREF=ab=", the row expects no
// message, so the check concerns neighbouring signs and not a second "=" somewhere in the tag.
const std::string kEqualsRepeated = "'='が連続しています。";

// In the Windows layout of COLORREF red is the low byte, so this value is 0x0000FF, while the text
// inserted for it must read "#FF0000". Pure red therefore shows up a mix-up of the red and blue
// bytes, which a grey would hide.
constexpr COLORREF kRed = RGB(255, 0, 0);

}  // namespace

// The expected rows depend on the word lists and files that keystroke_cases.cpp writes, in the
// order the popup sorts them. From "<", two Down keys pass from "!--" over A to BODY, so a tag
// added between them would change that row. The mark after a name in param.dat decides what "=" is
// expected to do: BGCOLOR, marked "#", asks for a colour; BACKGROUND and HREF, marked "*", open
// the file list; NAME, marked "-", just closes the popup. The rows copy the message constants
// above, so the first call must come after those are initialised.
const std::vector<KeystrokeCase>& KeystrokeCases() {
  // Designated initialisers must follow the member order of KeystrokeCase, so .colors goes before
  // .text and .mode before .row. Whether markup goes in .start or .setup matters: loaded text is
  // expected to have the text style and opens no popup, while typed markup gets tag and comment
  // styles. A \x escape takes in every hex digit after it, so a byte followed by a letter from a
  // to f needs a split literal. Caret rows are byte exact: in ">\x82\r\r\t|\n" Backspace removes
  // the tab, leaving the caret at 4 between CR and LF; it moves to 3, where "x" is typed.
  static const std::vector<KeystrokeCase> cases = {
      // "<"
      {.name = "OpenBracketInTextOpensTagList", .keys = "<", .text = "<|", .styled = "{TAG}<",
       .mode = PM_TAGS, .row = "!--\tcomment"},
      {.name = "OpenBracketAfterClosedTagOpensTagList", .start = "<b>x|", .keys = "<",
       .text = "<b>x<|", .styled = "{TEXT}<b>x{TAG}<", .mode = PM_TAGS},
      {.name = "OpenBracketInCommentOpensTagList", .start = "<!-- x |", .keys = "<",
       .text = "<!-- x <|", .styled = "{TEXT}<!-- x {TAG}<", .mode = PM_TAGS},
      {.name = "OpenBracketWhenOverclosedOpensTagList", .start = "a>>|", .keys = "<",
       .text = "a>><|", .mode = PM_TAGS},
      {.name = "OpenBracketInsideTagIsReportedAndPlain", .setup = "<A ", .keys = "<",
       .text = "<A <|", .styled = "{TAG}<A {TEXT}<", .mode = PM_ATTRS, .row = "ALINK",
       .messages = {kCloseTagFirst}},
      {.name = "OpenBracketOverSelectionInsideTagLeavesOne", .start = "<A [xyz]", .keys = "<",
       .text = "<A <|", .messages = {kCloseTagFirst}},

      // ">"
      {.name = "CloseBracketAcceptsTag", .setup = "<TA", .keys = ">x", .text = "<TABLE>x|",
       .styled = "{TAG}<TABLE>{TEXT}x"},
      {.name = "CloseBracketAcceptsAttribute", .setup = "<A HR", .keys = ">",
       .text = "<A HREF>|"},
      {.name = "CloseBracketWithFileListAcceptsNothing", .setup = "<A HREF", .keys = "=ab>",
       .text = "<A HREF=ab>|"},
      {.name = "CloseBracketOutsideTagIsSelectedAndReported", .start = "abc|", .keys = ">",
       .text = "abc[>]", .messages = {kOutsideTag}},
      {.name = "CloseBracketOverSelectionOutsideTagSelectsIt", .start = "ab[cdef]", .keys = ">",
       .text = "ab[>]", .messages = {kOutsideTag}},
      // With a completion accepted first, the ">" lands after the name.
      {.name = "CloseBracketAfterAcceptedTagOutsideTagSelectsIt", .start = "a>>|",
       .setup = "<{Down}", .keys = ">", .text = "a>><A[>]", .messages = {kOutsideTag}},
      {.name = "CloseBracketAfterAcceptedCommentOpenerClosesIt", .start = "a>>|", .setup = "<",
       .keys = ">", .text = "a>><!-->|", .styled = "{TEXT}a>>{TAG}<!-->"},
      {.name = "CloseBracketReportsMissingDoubleQuote", .start = "<A HREF=\"x|", .keys = ">",
       .text = "<A HREF=\"x>|", .messages = {kDoubleQuoteMissing}},
      {.name = "CloseBracketReportsBothQuotesDoubleFirst", .start = "<A B=\"x C='y|",
       .keys = ">", .text = "<A B=\"x C='y>|",
       .messages = {kDoubleQuoteMissing, kSingleQuoteMissing}},
      {.name = "CloseBracketSelectsStrayOpenBracket", .start = "< a|", .keys = ">",
       .text = "[<] a>", .messages = {kInvalidOpenBracket}},
      {.name = "CommentCloserIsTagStyled", .setup = "<!-- note --", .keys = ">",
       .text = "<!-- note -->|", .styled = "{TAG}<!--{COMMENT} note {TAG}-->"},
      {.name = "CommentCloserDoesNotAcceptTagOpenSinceBracket", .setup = "<!--x--", .keys = ">",
       .text = "<!--x-->|", .styled = "{TAG}<!--{COMMENT}x{TAG}-->"},
      {.name = "CommentCloserOverSelectionIsTagStyled", .start = "<!-- x --[yyy]", .keys = ">",
       .text = "<!-- x -->|", .styled = "{TEXT}<!-- x {TAG}-->"},

      // Backspace
      {.name = "BackspaceReselectsTagByWord", .setup = "<TR", .keys = "{BS}", .text = "<T|",
       .mode = PM_TAGS, .row = "TABLE\tテーブル"},
      {.name = "BackspaceOverSpaceClosesAttributeList", .setup = "<TA ", .keys = "{BS}",
       .text = "<TABLE|"},
      {.name = "BackspaceOverEqualsClosesFileList", .setup = "<A HREF", .keys = "={BS}",
       .text = "<A HREF|"},
      {.name = "BackspaceKeepsFileListWhileEqualsRemains", .setup = "<A HREF", .keys = "=ib{BS}",
       .text = "<A HREF=i|", .mode = PM_FILES, .row = "index.html"},
      {.name = "BackspaceOutOfTagClosesTagList", .start = "<!-- x |", .setup = "<",
       .keys = "{BS}", .text = "<!-- x |"},

      // Enter
      {.name = "EnterAcceptsTagWithoutLineBreak", .setup = "<TA", .keys = "{Enter}",
       .text = "<TABLE|"},
      {.name = "EnterAcceptsAttribute", .setup = "<A N", .keys = "{Enter}", .text = "<A NAME|"},
      {.name = "EnterAcceptsQuotedFile", .setup = "<BODY BACKGROUND", .keys = "=i{Enter}",
       .text = "<BODY BACKGROUND=\"index.html\"|",
       .styled = "{TAG}<BODY BACKGROUND={VALUE}\"index.html\"", .insertion = STYLE_TAG},
      {.name = "EnterWithPopupClosedBreaksLine", .start = "a|", .keys = "{Enter}",
       .text = "a\r\n|"},

      // space
      {.name = "SpaceAcceptsTagAndOpensAttributes", .setup = "<TA", .keys = " ",
       .text = "<TABLE |", .styled = "{TAG}<TABLE ", .mode = PM_ATTRS, .row = "ALINK"},
      {.name = "SpaceAcceptsFileAndOpensAttributes", .setup = "<BODY BACKGROUND", .keys = "=i ",
       .text = "<BODY BACKGROUND=\"index.html\" |",
       .styled = "{TAG}<BODY BACKGROUND={VALUE}\"index.html\"{TAG} ", .mode = PM_ATTRS,
       .row = "ALINK"},
      {.name = "SpaceInsideTagOpensAttributes", .start = "<A|", .keys = " ", .text = "<A |",
       .mode = PM_ATTRS, .row = "ALINK"},
      {.name = "SpaceOutsideTagIsOnlyTyped", .start = "a|", .keys = " ", .text = "a |"},
      {.name = "SpaceAfterCommentOpenerIsTyped", .setup = "<!--", .keys = " ", .text = "<!-- |",
       .styled = "{TAG}<!--{COMMENT} "},

      // "="
      {.name = "EqualsOnColourAttributeInsertsPickedColour", .setup = "<BODY BG", .keys = "=",
       .colors = {kRed}, .text = "<BODY BGCOLOR=\"#FF0000\"|",
       .styled = "{TAG}<BODY BGCOLOR={VALUE}\"#FF0000\"", .insertion = STYLE_TAG},
      {.name = "EqualsOnColourAttributeCancelled", .setup = "<BODY BG", .keys = "=",
       .colors = {std::nullopt}, .text = "<BODY BGCOLOR=|", .styled = "{TAG}<BODY BGCOLOR="},
      {.name = "EqualsOnFileAttributeWithPopupClosedListsFiles", .start = "<BODY BACKGROUND|",
       .keys = "=", .text = "<BODY BACKGROUND=|", .mode = PM_FILES, .row = "about.html"},
      {.name = "FileListFollowsTypedLetters", .setup = "<BODY BACKGROUND", .keys = "=b",
       .text = "<BODY BACKGROUND=b|", .mode = PM_FILES, .row = "Back.png"},
      {.name = "EqualsOnPlainAttributeClosesPopup", .setup = "<A N", .keys = "=",
       .text = "<A NAME=|"},
      {.name = "EqualsAfterEqualsIsReported", .start = "<A HREF=|", .keys = "=",
       .text = "<A HREF==|", .messages = {kEqualsRepeated}},
      {.name = "EqualsInFileListFindsNoAttribute", .setup = "<A HREF", .keys = "=ab=",
       .text = "<A HREF=ab=|"},
      {.name = "EqualsWithTagListAcceptsTagThenLooksUpAttribute", .setup = "<B", .keys = "=",
       .colors = {std::nullopt}, .text = "<BODY=|"},
      {.name = "EqualsWithTagListOutsideTag", .start = "a>>|", .setup = "<", .keys = "=",
       .text = "a>><!--=|"},
      // The selected "<" made it a tag; the "=" replaces it and is typed once.
      {.name = "EqualsOverSelectedOpenBracketIsTypedOnce", .start = "a[<]", .keys = "=",
       .text = "a=|"},
      {.name = "EqualsOutsideTagIsOnlyTyped", .start = "a|", .keys = "=", .text = "a=|"},

      // quotes
      {.name = "DoubleQuotedValueIsValueStyled", .setup = "<A N", .keys = "=\"x\"y",
       .text = "<A NAME=\"x\"y|", .styled = "{TAG}<A NAME={VALUE}\"x\"{TAG}y"},
      {.name = "SingleQuotedValueIsValueStyled", .setup = "<A N", .keys = "='x'y",
       .text = "<A NAME='x'y|", .styled = "{TAG}<A NAME={VALUE}'x'{TAG}y"},
      // A space sets no style of its own: it takes the tag style the quote left.
      {.name = "SpaceAfterClosingQuoteIsTagStyled", .setup = "<A N", .keys = "=\"x\" ",
       .text = "<A NAME=\"x\" |", .styled = "{TAG}<A NAME={VALUE}\"x\"{TAG} ", .mode = PM_ATTRS},
      {.name = "MultibyteValueIsValueStyled", .setup = "<A N=\"", .keys = "テ\"",
       .text = "<A NAME=\"テ\"|", .styled = "{TAG}<A NAME={VALUE}\"テ\""},
      {.name = "QuoteClosesPopup", .setup = "<A ", .keys = "\"", .text = "<A \"|",
       .styled = "{TAG}<A {VALUE}\""},
      {.name = "QuoteInCommentIsPlainText", .setup = "<!--", .keys = "\"x", .text = "<!--\"x|",
       .styled = "{TAG}<!--{TEXT}\"{COMMENT}x"},

      // "-"
      {.name = "HyphenCompletingCommentOpenerClosesTagList", .setup = "<!-", .keys = "-",
       .text = "<!--|", .styled = "{TAG}<!--", .insertion = STYLE_COMMENT},
      {.name = "HyphenOverSelectionCompletingCommentOpener", .start = "<!-[abc]", .keys = "-",
       .text = "<!--|", .insertion = STYLE_COMMENT},
      {.name = "HyphenInsideTagLeavesPopup", .setup = "<A ", .keys = "-", .text = "<A -|",
       .mode = PM_ATTRS, .row = "ALINK"},

      // other characters
      {.name = "LettersMoveTagListSelection", .setup = "<", .keys = "BR", .text = "<BR|",
       .styled = "{TAG}<BR", .mode = PM_TAGS, .row = "BR"},
      {.name = "DigitAfterOpenBracketSelectsItAndReports", .setup = "<", .keys = "1",
       .text = "[<]1", .mode = PM_TAGS, .messages = {kInvalidOpenBracket}},
      // Escape also arrives as a character, which the stray "<" check sees.
      {.name = "EscapeRightAfterOpenBracketReportsIt", .setup = "<", .keys = "{Esc}",
       .text = "[<]", .messages = {kInvalidOpenBracket}},

      // key-down with the popup shown
      {.name = "DownMovesListSelectionNotCaret", .setup = "<", .keys = "{Down}{Down}",
       .text = "<|", .mode = PM_TAGS, .row = "BODY"},
      {.name = "UpStopsAtFirstRow", .setup = "<", .keys = "{Up}", .text = "<|", .mode = PM_TAGS,
       .row = "!--\tcomment"},
      {.name = "DownStopsAtLastRow", .setup = "<TR", .keys = "{Down}", .text = "<TR|",
       .mode = PM_TAGS, .row = "TR"},
      {.name = "LeftClosesPopupThenMovesCaret", .setup = "<A", .keys = "{Left}{Left}",
       .text = "<|A"},
      {.name = "RightClosesPopupThenMovesCaret", .start = "|A", .setup = "<",
       .keys = "{Right}{Right}", .text = "<A|"},
      {.name = "EscapeClosesPopup", .setup = "<A", .keys = "{Esc}", .text = "<A|"},
      {.name = "HomeMovesCaretAndKeepsPopup", .setup = "<A", .keys = "{Home}", .text = "|<A",
       .mode = PM_TAGS, .row = "A"},

      // the mouse: a caret placed by a click takes the style of the byte
      // before it, a selection that of its first byte, as SetSel does
      // (A space takes the insertion style; letters are styled by where they land.)
      {.name = "ClickIntoTextTakesItsStyleForTyping", .start = "abc|", .setup = "<B",
       .keys = "{Click 1} ", .text = "a |bc<B", .styled = "{TEXT}a bc{TAG}<B",
       .insertion = STYLE_TEXT},
      {.name = "ClickAfterTagTakesTagStyle", .start = "|", .setup = "<!-- x -->ab",
       .keys = "{Click 10}", .text = "<!-- x -->|ab", .insertion = STYLE_TAG},
      {.name = "ClickAtZeroTakesFirstByteStyle", .start = "ab|", .setup = "<!--",
       .keys = "{Click 2}{Click 0}", .text = "|ab<!--", .insertion = STYLE_TEXT},
      {.name = "ClickHidesPopup", .setup = "<A", .keys = "{Click 1}", .text = "<|A",
       .insertion = STYLE_TAG},
      {.name = "DoubleClickSelectsWordWithItsFirstByteStyle", .start = "abc def|", .setup = "<!--",
       .keys = "{DoubleClick 5}", .text = "abc [def]<!--", .insertion = STYLE_TEXT},
      {.name = "DragSelectionTakesFirstByteStyle", .start = "abc def|", .setup = "<!--",
       .keys = "{Drag 9 2}", .text = "ab[c def<!]--", .insertion = STYLE_TEXT},
      {.name = "DragEndingWhereItStartedLeavesCaretWithStyleBefore", .start = "abc|",
       .setup = "<B", .keys = "{Drag 2 2} ", .text = "ab |c<B", .styled = "{TEXT}ab c{TAG}<B"},

      // steps: whole characters, CR LF pairs, and bytes that are not UTF-8
      // one at a time; the caret never rests inside a character or a CR LF
      {.name = "ArrowsStepOverWholeCharactersAndLineBreaks", .start = "a\xE6\x97\xA5\r\n|b",
       .keys = "{Left}{Left}{Left}{Right}", .text = "a|\xE6\x97\xA5\r\nb"},
      {.name = "LeftOverByteThatIsNotUtf8StepsOneByte", .start = "<\x81|", .keys = "{Left}",
       .text = "<|\x81"},
      {.name = "RightOverLineBreakBeforeStrayByteKeepsCrLf", .start = "|\x82",
       .keys = "{Enter}{Left}{Right}x", .text = "\r\nx|\x82"},
      {.name = "BackspaceOverInvalidSequenceDeletesOneByte", .start = "\xF0\x8B\x81\x82|",
       .keys = "{BS}{BS}", .text = "\xF0\x8B|"},
      {.name = "DeleteOverInvalidSequenceDeletesOneByte", .start = "|\xF0\x8B\x81\x82",
       .keys = "{Del}", .text = "|\x8B\x81\x82"},
      {.name = "NoncharacterStepsAsBytes", .start = "\xEF\xBF\xBE|", .keys = "{Left}",
       .text = "\xEF\xBF|\xBE"},
      {.name = "BackspaceJoiningCrAndLfLeavesCaretBeforeThem", .start = ">\x82\r\r\t|\n",
       .keys = "{BS}x", .text = ">\x82\rx|\r\n"},
      {.name = "DeleteJoiningCrAndLfLeavesCaretBeforeThem", .start = "a\r|\t\n",
       .keys = "{Del}x", .text = "ax|\r\n"},
      // A deletion that deletes nothing leaves the style typed next as it was.
      {.name = "DeleteAtTheEndKeepsTheInsertionStyle", .setup = "<TA", .keys = ">{Del}-",
       .text = "<TABLE>-|", .styled = "{TAG}<TABLE>{TEXT}-"},
      {.name = "BackspaceJoiningBytesOfCharacterLeavesCaretBeforeIt",
       .start = "\xE6x|\x97\xA5", .keys = "{BS}", .text = "|\xE6\x97\xA5"},

      // Undo steps: characters typed one after another go together; a caret
      // moved by a key or the mouse, a deletion, a paste or a replacement by
      // the typing assistant ends the step.
      {.name = "UndoTakesBackTypedWordAtOnce", .start = "x|", .keys = "abc", .text = "xabc|",
       .undone = {"x|"}},
      {.name = "UndoTakesBackCommittedWordAtOnce", .keys = "感じ", .text = "感じ|", .undone = {"|"}},
      {.name = "UndoTakesBackLinesTypedTogether", .keys = "ab{Enter}cd", .text = "ab\r\ncd|",
       .undone = {"|"}},
      {.name = "UndoStepEndsAtCaretMoveByKey", .keys = "ab{Left}{Right}cd", .text = "abcd|",
       .undone = {"ab|", "|"}},
      {.name = "UndoStepEndsAtClick", .keys = "ab{Click 1}c", .text = "ac|b",
       .undone = {"a|b", "|"}},
      {.name = "UndoStepEndsAtDeletion", .keys = "abc{BS}d", .text = "abd|",
       .undone = {"ab|", "abc|", "|"}},
      {.name = "UndoStepEndsAtDelete", .start = "|z", .keys = "ab{Del}c", .text = "abc|",
       .undone = {"ab|", "abz|", "|z"}},
      {.name = "UndoStepEndsAtPaste", .start = "[xy]", .keys = "{Copy}{End}ab{Paste}cd",
       .text = "xyabxycd|", .undone = {"xyabxy|", "xyab|", "xy|"}},
      {.name = "UndoStepEndsAtCut", .start = "xy|", .keys = "ab{Drag 0 2}{Cut}cd",
       .text = "cd|ab", .undone = {"|ab", "xy|ab", "xy|"}},
      {.name = "UndoTakesBackAssistantReplacementAlone", .keys = "<TA ", .text = "<TABLE |",
       .mode = PM_ATTRS, .undone = {"<TA|", "|"}},
      {.name = "UndoStepAfterUndoIsNew", .keys = "ab{Undo}cd", .text = "cd|", .undone = {"|"}},
      {.name = "UndoOfTypingOverSelectionBringsItBack", .start = "a[bc]d", .keys = "xy",
       .text = "axy|d", .undone = {"ax|d", "abc|d"}},
  };
  // The undo rows that close the table list states from newest to oldest, and the runner also
  // requires that nothing is left to undo after the last, so a list cannot stop early. In the
  // paste row, "xyabxycd" goes back to "xyabxy" (the typed "cd"), then "xyab" (the paste), then
  // "xy" (the typed "ab"); Copy and End add no step.
  return cases;
}

// These rows pair with rows of the main table to show what changes when a list is empty. There
// "<TA" and Enter gives "<TABLE"; here "<ta" and Enter leaves "<ta", and in both the popup closes
// without a line break. An empty list still opens: the mode is set and the popup shown, while the
// row reads kNoRow because no index lies below a count of zero. Attributes are still offered,
// since the parameter list is the full one, which is why a space after "<ta" still selects ALINK.
const std::vector<KeystrokeCase>& EmptyListKeystrokeCases() {
  // Nothing to offer: the word typed stands, and no file name is inserted.
  static const std::vector<KeystrokeCase> cases = {
      {.name = "TagListOpensEmpty", .keys = "<", .text = "<|", .mode = PM_TAGS, .row = kNoRow},
      {.name = "EnterWithNoTagsKeepsWord", .setup = "<ta", .keys = "{Enter}", .text = "<ta|"},
      {.name = "SpaceWithNoTagsKeepsWordAndOpensAttributes", .setup = "<ta", .keys = " ",
       .text = "<ta |", .mode = PM_ATTRS, .row = "ALINK"},
      {.name = "CloseBracketWithNoTagsKeepsWord", .setup = "<ta", .keys = ">", .text = "<ta>|"},
      // The attribute list then opens on row 0, ALINK, a colour.
      {.name = "EqualsWithNoTagsKeepsWord", .setup = "<ta", .keys = "=", .colors = {std::nullopt},
       .text = "<ta=|"},
      {.name = "FileListOpensEmpty", .setup = "<ta HREF", .keys = "=", .text = "<ta HREF=|",
       .mode = PM_FILES, .row = kNoRow},
      {.name = "EnterWithNoFilesInsertsNothing", .setup = "<ta HREF", .keys = "={Enter}",
       .text = "<ta HREF=|"},
      {.name = "SpaceWithNoFilesIsTyped", .setup = "<ta HREF", .keys = "= ",
       .text = "<ta HREF= |", .mode = PM_ATTRS, .row = "ALINK"},
  };
  // RunKeystrokeCase takes the files directory and makes it current, but it never loads word
  // lists. The fixture must therefore already hold the lists from NoTagsWordListDir when these
  // rows run; with the main lists "<ta" would find TABLE and the expected texts would no longer
  // match.
  return cases;
}

}  // namespace lumbrel::test
