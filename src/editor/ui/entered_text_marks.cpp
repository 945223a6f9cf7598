// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ui/entered_text_marks.h"

#include <Qsci/qsciscintillabase.h>

#include "editor/ui/html_edit.h"

#include <string_view>

#include "editor/encoding_signs.h"

namespace lumbrel {

namespace {

constexpr int kIndicator = 9;  // past INDIC_CONTAINER (8), where the program's own begin

// The length of the UTF-8 character of two or more bytes starting at s[i],
// or 0 when none starts there.
std::size_t MultibyteAt(std::string_view s, std::size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  const std::size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
  if (len == 0 || i + len > s.size()) return 0;
  return CheckUtf8(s.substr(i, len)).valid ? len : 0;
}

}  // namespace

EnteredTextMarks::EnteredTextMarks(CHtmlEdit& edit) : QObject(&edit), m_edit(edit) {
  m_edit.SendScintilla(QsciScintillaBase::SCI_INDICSETSTYLE, kIndicator, QsciScintillaBase::INDIC_HIDDEN);
  connect(&m_edit, &QsciScintillaBase::SCN_MODIFIED, this,
          [this](int pos, int type, const char* text, int length, int, int, int, int, int, int) {
            OnInserted(pos, type, text, length);
          });
}

void EnteredTextMarks::SetMarking(bool on) {
  if (on == m_on) return;
  m_on = on;
  // Inserts are told only while marking, so other pages pay nothing.
  const long mask = m_edit.SendScintilla(QsciScintillaBase::SCI_GETMODEVENTMASK);
  m_edit.SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK,
                       on ? mask | QsciScintillaBase::SC_MOD_INSERTTEXT : mask & ~QsciScintillaBase::SC_MOD_INSERTTEXT);
  if (!on) Forget();
}

void EnteredTextMarks::OnInserted(int pos, int type, const char* text, int length) {
  if (!m_on || !(type & QsciScintillaBase::SC_MOD_INSERTTEXT) || !text || length <= 0) return;
  // A whole text put in is the file's, not entered, though a Replace All
  // made without undo is; an undo brings back what was there, marks and all.
  if (!(type & (QsciScintillaBase::SC_PERFORMED_USER | QsciScintillaBase::SC_PERFORMED_REDO)) ||
      m_edit.IsPuttingWholeText())
    return;
  const std::string_view s(text, static_cast<std::size_t>(length));
  m_edit.SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, kIndicator);
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t len = MultibyteAt(s, i);
    if (len == 0) {
      ++i;
      continue;
    }
    m_edit.SendScintilla(QsciScintillaBase::SCI_INDICATORFILLRANGE, static_cast<unsigned long>(pos + i),
                         static_cast<long>(len));
    i += len;
  }
}

std::optional<EnteredTextMarks::Entered> EnteredTextMarks::First(std::string_view text) const {
  const auto length = static_cast<long>(text.size());
  for (long start = 0; start < length;) {
    const long end = m_edit.SendScintilla(QsciScintillaBase::SCI_INDICATOREND, kIndicator, start);
    if (m_edit.SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, kIndicator, start)) {
      // A character cut by a later edit is no longer one.
      for (auto i = static_cast<std::size_t>(start); i < static_cast<std::size_t>(end) && i < text.size(); ++i)
        if (const std::size_t len = MultibyteAt(text, i))
          return Entered{static_cast<Position>(i), std::string(text.substr(i, len))};
    }
    if (end <= start) break;
    start = end;
  }
  return std::nullopt;
}

void EnteredTextMarks::Forget() {
  m_edit.SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, kIndicator);
  m_edit.SendScintilla(QsciScintillaBase::SCI_INDICATORCLEARRANGE, 0,
                       m_edit.SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
}

}  // namespace lumbrel
