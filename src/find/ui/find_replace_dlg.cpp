// SPDX-License-Identifier: GPL-3.0-or-later
#include "find/ui/find_replace_dlg.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/res_qt.h"
#include "insert/ui/dialog_template.h"

namespace lumbrel {

namespace {

// The two templates, in dialog units; no direction buttons, no help button.
struct FindTemplate {
  const char* title;
  int cx, cy;
  DlgRect findLabel, findEdit, replaceLabel, replaceEdit, wholeWord, matchCase;
  DlgRect findNext, replace, replaceAll, cancel;
};

constexpr FindTemplate kFindOnly = {
    "検索", 254, 62,
    {4, 9, 76, 8}, {82, 7, 110, 12}, {}, {}, {4, 26, 120, 12}, {4, 42, 130, 12},
    {198, 5, 52, 14}, {}, {}, {198, 23, 52, 14},
};

// Without a help button nothing sits below the last check box.
constexpr FindTemplate kFindReplace = {
    "置換", 268, 78,
    {4, 9, 76, 8}, {82, 7, 114, 12}, {4, 26, 76, 8}, {82, 24, 114, 12}, {5, 46, 120, 12}, {5, 62, 130, 12},
    {200, 4, 64, 14}, {200, 21, 64, 14}, {200, 38, 64, 14}, {200, 55, 64, 14},
};

QString Utf8(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace

CFindReplaceDialog::CFindReplaceDialog(FindDialogKind kind, const std::string& findText, QWidget* parent)
    : QDialog(parent) {
  const bool replace = kind == FindDialogKind::Replace;
  const FindTemplate& t = replace ? kFindReplace : kFindOnly;
  SetUpDialogFrame(*this, t.title, "ＭＳ Ｐゴシック", 9, t.cx, t.cy);
  setModal(false);

  auto* findLabel = new QLabel(QStringLiteral("検索する文字列(&N):"), this);
  PlaceControl(*this, *findLabel, t.findLabel);
  m_find = new QLineEdit(this);
  m_find->setObjectName(QStringLiteral("findText"));
  findLabel->setBuddy(m_find);
  PlaceControl(*this, *m_find, t.findEdit);
  m_lastFind = CutAtCharBoundary(findText, kFindTextMaxBytes);
  m_find->setText(Utf8(m_lastFind));
  if (replace) {
    auto* replaceLabel = new QLabel(QStringLiteral("置換後の文字列(&P):"), this);
    PlaceControl(*this, *replaceLabel, t.replaceLabel);
    m_replace = new QLineEdit(this);
    m_replace->setObjectName(QStringLiteral("replaceText"));
    replaceLabel->setBuddy(m_replace);
    PlaceControl(*this, *m_replace, t.replaceEdit);
  }
  m_wholeWord = new QCheckBox(QStringLiteral("単語単位で探す(&W)"), this);
  PlaceControl(*this, *m_wholeWord, t.wholeWord);
  m_matchCase = new QCheckBox(QStringLiteral("大文字と小文字を区別する(&C)"), this);
  PlaceControl(*this, *m_matchCase, t.matchCase);

  m_findNext = new QPushButton(QStringLiteral("次を検索(&F)"), this);
  m_findNext->setDefault(true);
  PlaceControl(*this, *m_findNext, t.findNext);
  if (replace) {
    m_replaceOne = new QPushButton(QStringLiteral("置換して次に(&R)"), this);
    PlaceControl(*this, *m_replaceOne, t.replace);
    m_replaceAll = new QPushButton(QStringLiteral("すべて置換(&A)"), this);
    PlaceControl(*this, *m_replaceAll, t.replaceAll);
  }
  m_cancel = new QPushButton(ProgramQText(ProgramText::ButtonCancel), this);
  PlaceControl(*this, *m_cancel, t.cancel);

  // Tab order: the texts, the boxes, then the buttons from the top.
  QWidget* order[] = {m_find, m_replace, m_wholeWord, m_matchCase, m_findNext, m_replaceOne, m_replaceAll, m_cancel};
  QWidget* prev = nullptr;
  for (QWidget* w : order) {
    if (!w) continue;
    if (prev) setTabOrder(prev, w);
    prev = w;
  }
  // Every button keeps Qt's auto-default: Enter presses the focused button,
  // and Find Next while a text or a box has the focus.

  connect(m_findNext, &QPushButton::clicked, this, [this] { Press(FR_FINDNEXT); });
  if (replace) {
    connect(m_replaceOne, &QPushButton::clicked, this, [this] { Press(FR_REPLACE); });
    connect(m_replaceAll, &QPushButton::clicked, this, [this] { Press(FR_REPLACEALL); });
    connect(m_replace, &QLineEdit::textChanged, this, [this] { LimitBytes(m_replace, m_lastReplace); });
  }
  connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(m_find, &QLineEdit::textChanged, this, [this] {
    LimitBytes(m_find, m_lastFind);
    UpdateButtons();
  });
  UpdateButtons();
  m_find->setFocus();
  m_find->selectAll();
}

std::string CFindReplaceDialog::GetFindString() const { return m_find->text().toStdString(); }

std::string CFindReplaceDialog::GetReplaceString() const {
  return m_replace ? m_replace->text().toStdString() : std::string();
}

void CFindReplaceDialog::Press(unsigned action) {
  if (!m_terminated) Report(action);
}

void CFindReplaceDialog::Report(unsigned action) {
  m_flags = FR_HIDEUPDOWN | action;
  if (m_wholeWord->isChecked()) m_flags |= FR_WHOLEWORD;
  if (m_matchCase->isChecked()) m_flags |= FR_MATCHCASE;
  emit notified();
}

// The edit keeps what fits of each change, never splitting a character.
void CFindReplaceDialog::LimitBytes(QLineEdit* edit, std::string& last) {
  const std::string now = edit->text().toStdString();
  if (now.size() <= kFindTextMaxBytes) {
    last = now;
    return;
  }
  const FittedEdit fit = FitEdit(last, now, kFindTextMaxBytes);
  last = fit.text;
  const QString text = Utf8(fit.text);
  const int caret = static_cast<int>(Utf8(std::string_view(fit.text).substr(0, fit.caret)).size());
  const QSignalBlocker block(edit);
  edit->setText(text);
  edit->setCursorPosition(caret);
}

// An empty search would never end, so there is nothing to press.
void CFindReplaceDialog::UpdateButtons() {
  const bool any = !m_find->text().isEmpty();
  for (QPushButton* b : {m_findNext, m_replaceOne, m_replaceAll})
    if (b) b->setEnabled(any);
}

// Cancel, Esc and the close box all end here: report the closing once,
// then go.
void CFindReplaceDialog::done(int result) {
  const bool first = !m_terminated;
  m_terminated = true;
  QDialog::done(result);
  if (!first) return;
  Report(FR_DIALOGTERM);
  deleteLater();
}

FindReplaceDialog* QtFindDialogFactory::CreateFindDialog(FindDialogKind kind, const std::string& findText) {
  auto* dlg = new CFindReplaceDialog(kind, findText, m_owner);
  QObject::connect(dlg, &CFindReplaceDialog::notified, m_owner, [f = m_onNotify] { f(); });
  dlg->show();
  // A new dialog takes the keyboard, even where no window manager gives it.
  dlg->activateWindow();
  m_last = dlg;
  return dlg;
}

}  // namespace lumbrel
