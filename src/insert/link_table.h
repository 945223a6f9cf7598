// SPDX-License-Identifier: GPL-3.0-or-later
// The link and table templates, and the table dialog's checks: each field a
// whole number from 1 to 99, columns checked before rows.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "editor/edit_surface.h"
#include "res/program_texts.h"

namespace lumbrel {

// "<A HREF=\"target\">selection</A>", target and selection unchanged.
std::string BuildLinkElement(std::string_view target, std::string_view selection);

// "<TABLE>\r\n", rows of "<TR>\r\n" + columns x "\t<TD></TD>\r\n" + "</TR>",
// then "\r\n</TABLE>"; a row's "</TR>" and the next "<TR>" share a line.
std::string BuildTableTemplate(int rows, int columns);

struct TableDlgField {
  int editId;
  std::string_view label;
  int min;
  int max;
};

enum TableField : int { TF_COLUMNS = 0, TF_ROWS = 1 };

// In the order the fields are checked.
inline constexpr std::array<TableDlgField, 2> kTableDlgFields = {{
    {1011, "列数", 1, 99},
    {1012, "行数", 1, 99},
}};

// The framework's integer parsing: blanks and tabs around an optionally
// signed decimal number; nothing else. A zero not written starting with "0"
// ("-0", "+0") does not parse, as there.
std::optional<long long> ParseDialogInt(std::string_view text);

inline const std::string_view kNotIntegerMessage = RawText(ProgramText::IntegerOnly);
std::string IntRangeMessage(int min, int max);

struct TableDlgResult {
  int columns = 0;
  int rows = 0;
};

struct TableDlgError {
  int field;  // index into kTableDlgFields
  std::string message;
};

// Checks the two texts at OK in order; the first failing field and its
// message, or the accepted values.
struct TableDlgCheck {
  std::optional<TableDlgResult> values;
  std::optional<TableDlgError> error;
};
TableDlgCheck CheckTableDlg(std::string_view columnsText, std::string_view rowsText);

// The commands after OK: replace the selection as one undoable change, then
// recolour the whole text.
void InsertLinkElement(CEditSurface& s, std::string_view target);
void InsertTableTemplate(CEditSurface& s, int rows, int columns);

}  // namespace lumbrel
