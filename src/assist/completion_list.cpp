// SPDX-License-Identifier: GPL-3.0-or-later
#include "assist/completion_list.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace lumbrel {

namespace {

// Holds the rows, selection and shown state of the completion list and passes changes on to the
// popup window when one is set. A fill sorts the names and selects row 0; the prefix search, the
// arrow keys and clicks then move the selection, and GetSelectedName reads it back. Showing the
// list empties it, so a fill has to come after ShowAtCaret, not before.
unsigned char FoldCase(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u - 'A' + 'a') : u;
}

unsigned char UpperCase(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= 'a' && u <= 'z') ? static_cast<unsigned char>(u - 'a' + 'A') : u;
}

// A row shorter than the prefix cannot match: the row "t" fails for "TD", while "td" passes.
bool StartsWithNoCase(const std::string& row, const std::string& prefix) {
  if (row.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (FoldCase(row[i]) != FoldCase(prefix[i])) return false;
  return true;
}

bool IsTrailingSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Without a tab, find gives npos and substr returns the whole string.
std::string BeforeFirstTab(const std::string& s) { return s.substr(0, s.find('\t')); }

}  // namespace

// A row that is the beginning of another comes first, "b" before "base". Rows differing only in
// ASCII case count as equal, so the stable sort leaves them in their incoming order.
bool ListRowLess(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return FoldCase(x) < FoldCase(y); });
}

CCompletionListDlg::CCompletionListDlg(const std::string& dataDir, const MessageFn& showMessage) {
  LoadWordList(dataDir, "tag.dat", m_tagList, showMessage);
  LoadWordList(dataDir, "param.dat", m_paramList, showMessage);
}

void CCompletionListDlg::SetWindow(CompletionPopupWindow* window) {
  m_window = window;
  // A window set late receives what was filled before it existed.
  if (m_window) {
    m_window->SetRows(m_rows);
    m_window->SetSelectedRow(m_curSel);
  }
}

void CCompletionListDlg::ShowAtCaret(CEditSurface& owner) {
  m_owner = &owner;
  ScreenPoint at = owner.GetCaretScreenPos();
  at.y += 18;
  m_shownAt = at;
  m_shown = true;
  if (m_window) m_window->ShowAt(at);
  OnShowWindow(true);
}

void CCompletionListDlg::Hide() {
  m_shown = false;
  if (m_window) m_window->HideWindow();
  OnShowWindow(false);
}

void CCompletionListDlg::FillTags() { FillRows(m_tagList); }

// Only the names become rows; what follows the tab stays in m_paramList, where GetValueKind looks
// it up.
void CCompletionListDlg::FillAttributes() {
  std::vector<std::string> names;
  names.reserve(m_paramList.size());
  for (const std::string& line : m_paramList) names.push_back(BeforeFirstTab(line));
  FillRows(std::move(names));
}

void CCompletionListDlg::FillFiles() {
  std::vector<std::string> names;
  std::error_code ec;
  // The error-code overloads keep a directory that can't be opened from throwing; the list is then
  // simply empty.
  std::filesystem::directory_iterator it(std::filesystem::current_path(ec), ec);
  for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    std::error_code typeError;
    // An entry whose type can't be read is skipped. Its error has its own variable, since one in
    // ec would end the whole loop.
    if (!it->is_regular_file(typeError)) continue;
    std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.') continue;  // hidden files
    names.push_back(std::move(name));
  }
  FillRows(std::move(names));
}

void CCompletionListDlg::SelectByPrefix(std::string token) {
  for (char& c : token) c = static_cast<char>(UpperCase(c));
  while (!token.empty() && IsTrailingSpace(token.back())) token.pop_back();
  // Returning here keeps the earlier selection, as does a search without a match.
  if (token.empty() || m_rows.empty()) return;
  // The list's own search starts after row 0 and wraps round to it last.
  const int count = GetCount();
  // With 4 rows the order is 1, 2, 3, 0, so row 0 is chosen only when no other row matches.
  for (int k = 1; k <= count; ++k) {
    const int row = k % count;
    if (StartsWithNoCase(m_rows[row], token)) {
      SetCurSel(row);
      return;
    }
  }
}

std::string CCompletionListDlg::GetSelectedName() const {
  if (m_rows.empty()) return {};
  // With rows but no selection, row 0 stands in.
  const int row = (m_curSel >= 0 && m_curSel < GetCount()) ? m_curSel : 0;
  return BeforeFirstTab(m_rows[row]);
}

void CCompletionListDlg::MoveSelectionUp() {
  if (m_curSel > 0) SetCurSel(m_curSel - 1);
}

// From -1 this goes to row 0; on an empty list it does nothing, as -1 is not below -1.
void CCompletionListDlg::MoveSelectionDown() {
  if (m_curSel < GetCount() - 1) SetCurSel(m_curSel + 1);
}

// The row indexes m_paramList, not the rows on screen, so it fits a selected attribute only where
// sorting kept the loaded order. For a file attribute the call also replaces the rows with file
// names.
ValueKind CCompletionListDlg::GetValueKind(int row) {
  if (row < 0 || row >= static_cast<int>(m_paramList.size())) return VK_PLAIN;
  const std::string& line = m_paramList[row];
  const std::size_t tab = line.find('\t');
  // In "src", tab, "*" the tab is at 3 and the marker at 4. A line without a tab is tested at its
  // first byte.
  const std::size_t marker = (tab == std::string::npos) ? 0 : tab + 1;
  if (marker >= line.size()) return VK_PLAIN;
  switch (line[marker]) {
    case '#':
      return VK_COLOR;
    case '*':
      FillFiles();
      return VK_FILES;
    default:
      return VK_PLAIN;
  }
}

void CCompletionListDlg::OnShowWindow(bool /*show*/) { ResetContent(); }

void CCompletionListDlg::OnDblclkList() {
  if (m_owner) m_owner->PostChar(13);
}

void CCompletionListDlg::OnRowClicked(int row) {
  if (row >= 0 && row < GetCount()) SetCurSel(row);
}

void CCompletionListDlg::ResetContent() {
  m_rows.clear();
  m_curSel = -1;
  PublishRows();
}

void CCompletionListDlg::FillRows(std::vector<std::string> rows) {
  // Sorting once gives what adding the rows one by one gives, without the
  // quadratic cost on a large directory.
  std::stable_sort(rows.begin(), rows.end(), ListRowLess);
  m_rows = std::move(rows);
  m_curSel = -1;
  if (m_window) m_window->SetRows(m_rows);
  // Comes after the window has the new rows; on an empty list it ends as -1.
  SetCurSel(0);
}

void CCompletionListDlg::SetCurSel(int row) {
  m_curSel = (row >= 0 && row < GetCount()) ? row : -1;
  if (m_window) m_window->SetSelectedRow(m_curSel);
}

void CCompletionListDlg::PublishRows() {
  if (!m_window) return;
  m_window->SetRows(m_rows);
  m_window->SetSelectedRow(m_curSel);
}

}  // namespace lumbrel
