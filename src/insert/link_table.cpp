// SPDX-License-Identifier: GPL-3.0-or-later
#include "insert/link_table.h"

#include <algorithm>

#include "res/program_texts.h"

#include "assist/recolor.h"

namespace lumbrel {

// Builds link and table markup as plain strings, and replaces the editor's selection with it
// before recolouring the text. The table dialog's two texts are parsed and range-checked
// separately, giving either both numbers or one error; the builders themselves check nothing.
std::string BuildLinkElement(std::string_view target, std::string_view selection) {
  std::string t = "<A HREF=\"";
  t += target;
  t += "\">";
  t += selection;
  t += "</A>";
  return t;
}

std::string BuildTableTemplate(int rows, int columns) {
  constexpr std::string_view kRowOpen = "<TR>\r\n", kCell = "\t<TD></TD>\r\n", kRowClose = "</TR>";
  std::string t = "<TABLE>\r\n";
  // 19 is the opening and closing table text, 11 a row's own tags and 12 a cell: 2 rows of 3
  // columns take 19 + 2 * 47 = 113 bytes. The test keeps a negative count from becoming a huge
  // size; the loops then add nothing.
  if (rows > 0 && columns > 0)
    t.reserve(19 + static_cast<std::size_t>(rows) * (11 + 12 * static_cast<std::size_t>(columns)));
  for (int r = 0; r < rows; ++r) {
    t += kRowOpen;
    for (int c = 0; c < columns; ++c) t += kCell;
    t += kRowClose;
  }
  t += "\r\n</TABLE>";
  return t;
}

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
}  // namespace

std::optional<long long> ParseDialogInt(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  // Holds the sign or the first digit; empty or blank text leaves a NUL here and fails below for
  // lack of digits.
  const char first = i < text.size() ? text[i] : '\0';
  bool negative = false;
  if (first == '+' || first == '-') {
    negative = first == '-';
    ++i;
  }
  const std::size_t digitsStart = i;
  long long value = 0;
  constexpr long long kClamp = 1LL << 40;  // far beyond any range checked; keeps the sum from overflowing
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    value = std::min(kClamp, value * 10 + (text[i] - '0'));
  if (i == digitsStart) return std::nullopt;
  if (value == 0 && first != '0') return std::nullopt;
  while (i < text.size() && IsBlank(text[i])) ++i;
  // Text left after the trailing blanks fails the parse, as in "1 2" or "12a".
  if (i != text.size()) return std::nullopt;
  return negative ? -value : value;
}

std::string IntRangeMessage(int min, int max) {
  return FormatText(ProgramText::IntegerInRange, {std::to_string(min), std::to_string(max)});
}

TableDlgCheck CheckTableDlg(std::string_view columnsText, std::string_view rowsText) {
  const std::string_view texts[2] = {columnsText, rowsText};
  int values[2] = {0, 0};
  for (int f = 0; f < 2; ++f) {
    const TableDlgField& field = kTableDlgFields[f];
    const std::optional<long long> v = ParseDialogInt(texts[f]);
    if (!v) return {std::nullopt, TableDlgError{f, std::string(kNotIntegerMessage)}};
    // Compared while still long long: a huge entry, clamped to 2^40, gets the range message
    // instead of being cut down to an int that might pass.
    if (*v < field.min || *v > field.max)
      return {std::nullopt, TableDlgError{f, IntRangeMessage(field.min, field.max)}};
    values[f] = static_cast<int>(*v);
  }
  return {TableDlgResult{values[TF_COLUMNS], values[TF_ROWS]}, std::nullopt};
}

void InsertLinkElement(CEditSurface& s, std::string_view target) {
  s.ReplaceSel(BuildLinkElement(target, s.GetSelText()), true);
  RecolorAll(s);
}

void InsertTableTemplate(CEditSurface& s, int rows, int columns) {
  s.ReplaceSel(BuildTableTemplate(rows, columns), true);
  RecolorAll(s);
}

}  // namespace lumbrel
