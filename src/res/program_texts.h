// SPDX-License-Identifier: GPL-3.0-or-later
// The texts the program shows beyond the command table's: file errors,
// questions, the encoding pane, the list of windows, the dialogs' checks.
// They are written as the program's other texts are: half-width katakana,
// file names in 「」, the program called Lumbrel, no space between a number
// or a Latin word and the Japanese after it. A "|" in a text marks where a
// line may break between phrases; FormatText turns it into the phrase mark
// the message wrapper breaks at. No Qt here.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace lumbrel {

enum class ProgramText : int {
  // A file that cannot be opened, read or written; %1 the file.
  OpenFailed,
  ReadFailed,
  TooLarge,
  NotInEncoding,  // %2 the encoding
  SaveFailed,
  SaveFailedCopyKept,  // %2 the safe copy
  SaveFailedNoCopy,  // %2 the folder for safe copies
  SaveUnconfirmed,
  SystemReason,        // %1 the system's own words for the cause
  // Questions and what the user is told; %1 the file (or a new document's title).
  SaveChangesAsk,
  ChangedOnDiskAsk,
  ChangedOnDiskModifiedAsk,
  DeletedOnDiskTell,
  NotAFileTell,
  OverwriteChangedAsk,
  RecoverAsk,  // %2 when the journal was written
  // Recovery journals that cannot be used; %1 the list, a line each: the journal (why, below).
  RefusedJournalsTell,
  JournalOtherVersion,
  JournalDamaged,
  JournalUnreadable,
  JournalForeign,
  JournalBaseChangedTell,  // %1 the file, %2 the journal
  JournalEditsDoNotFitTell,  // %1 the journal
  SecondRecoveredTitle,  // %1 the file's name, %2 its number among texts recovered for it
  RecoveryOffTell,
  UnencodableAsk,  // %1 the line, %2 what (below), %3 the encoding
  UnencodableByte,  // %1 two hex digits
  UnencodableCharacter,  // %1 the character, %2 its code point in hex
  ReopenDroppingChangesAsk,  // %2 the encoding
  NotInEncodingByteAsk,  // %1 the line, %2 the byte, %3 the encoding
  EnteredIntoBytesAsk,  // %1 the line, %2 the character
  SaveRelabelledAsk,  // %1 the encoding
  RelabelNote,  // %1 the encoding
  HelpFileMissing,
  HandOverFailed,  // %1 the file a second start could not hand to the running copy
  // A save cut short by a crash: the bytes from before it are left.
  LeftCopyAsk,  // %1 the file, %2 when the save began, %3 what became of the file (below)
  LeftCopyFileTorn,
  LeftCopyFileGone,
  LeftCopyRestoreFailed,  // %2 the copy, %3 the system's reason
  // Buttons.
  ButtonYes,
  ButtonNo,
  ButtonCancel,
  ButtonOverwrite,
  ButtonSaveAsUtf8,
  ButtonSaveAsBytes,
  ButtonSave,
  ButtonRecover,
  ButtonDiscard,
  ButtonLater,
  ButtonRestore,
  // The encoding pane.
  KeptAsBytes,
  EncodingPaneTip,  // %1 the encoding
  KeptAsBytesTip,
  ReopenInEncodingMenu,
  SaveInEncodingMenu,
  // The line-end pane.
  LineEndPaneTip,  // %1 CRLF or LF
  SaveWithCrLfMenu,
  SaveWithLfMenu,
  // The Window menu's entry past the ninth window and the list it opens.
  MoreWindowsEntry,
  MoreWindowsTitle,
  MoreWindowsLabel,
  // The dialogs' checks of what was entered.
  IntegerInRange,  // %1 the least, %2 the most
  IntegerOnly,
  LengthAtMost,  // %1 characters
  // Frames.
  ToolBarTitle,
  HelpWindowTitle,
  AllFilesFilter,
  OpenDialogTitle,
  SaveAsDialogTitle,
  Count
};

// The text as written, phrase marks "|" included.
std::string_view RawText(ProgramText id);

// Where the message wrapper may break a line between phrases; it is taken
// out again when the text is shown.
inline constexpr std::string_view kPhraseMark = "\u200B";

// The text with "%1" to "%9" replaced by the arguments (as they are: a "|"
// or "%" in a file name is not read) and each "|" turned into kPhraseMark.
std::string FormatText(ProgramText id, std::span<const std::string_view> args);
inline std::string FormatText(ProgramText id, std::initializer_list<std::string_view> args = {}) {
  return FormatText(id, std::span<const std::string_view>(args.begin(), args.size()));
}

// A text as shown where no line is broken: the phrase marks taken out.
std::string WithoutPhraseMarks(std::string_view text);

}  // namespace lumbrel
