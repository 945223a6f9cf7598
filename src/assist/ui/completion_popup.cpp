// SPDX-License-Identifier: GPL-3.0-or-later
#include "assist/ui/completion_popup.h"

#include <QFontMetrics>
#include <QListWidget>
#include <QVBoxLayout>

namespace lumbrel {

namespace {

// The list's size in dialog units of its font.
constexpr int kWidthDlu = 97;
constexpr int kHeightDlu = 132;

// A horizontal unit is a quarter of the average letter width, a vertical one an eighth of the font
// height. The sum over 52 letters divided by 26 is twice the average, so adding 1 before halving
// rounds it: a sum of 338 gives 13, then 7, and x = 97 becomes 97 * 7 / 4 = 169 pixels.
QSize DialogUnitsToPixels(const QFont& font, int x, int y) {
  const QFontMetrics fm(font);
  // The average width of the Latin letters, as dialog units are measured.
  const int avg = (fm.horizontalAdvance(
                       QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) /
                       26 +
                   1) /
                  2;
  return QSize(x * avg / 4, y * fm.height() / 8);
}

}  // namespace

CompletionPopup::CompletionPopup(CCompletionListDlg& dlg, QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      m_dlg(dlg),
      m_list(new QListWidget(this)) {
  // Without this, show() could activate the popup and take the keyboard from the text control.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
  font.setPointSize(9);
  setFont(font);
  m_list->setFont(font);
  m_list->setFocusPolicy(Qt::NoFocus);
  m_list->setSelectionMode(QAbstractItemView::SingleSelection);
  // A vertical scroll bar only: long descriptions are cut at the edge.
  m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  m_list->setTextElideMode(Qt::ElideNone);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_list);
  resize(DialogUnitsToPixels(font, kWidthDlu, kHeightDlu));

  // The signal fires for user clicks and for changes made in code alike; m_syncing lets only the
  // former through, and row is -1 when nothing is current. While OnRowClicked runs the flag stays
  // set, so SetRows and SetSelectedRow return at once if called from inside it.
  connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
    if (m_syncing || row < 0) return;
    m_syncing = true;
    m_dlg.OnRowClicked(row);
    m_syncing = false;
  });
  connect(m_list, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem*) { m_dlg.OnDblclkList(); });
}

CompletionPopup::~CompletionPopup() = default;

void CompletionPopup::ShowAt(ScreenPoint topLeft) {
  move(topLeft.x, topLeft.y);
  show();
}

void CompletionPopup::HideWindow() { hide(); }

void CompletionPopup::SetRows(const std::vector<std::string>& rows) {
  if (m_syncing) return;
  // Clearing and refilling can change the current row, which must not reach m_dlg as a click.
  m_syncing = true;
  QStringList items;
  items.reserve(static_cast<qsizetype>(rows.size()));
  for (const std::string& r : rows) items.push_back(QString::fromStdString(r));
  m_list->clear();
  m_list->addItems(items);
  m_syncing = false;
}

void CompletionPopup::SetSelectedRow(int row) {
  if (m_syncing) return;
  m_syncing = true;
  m_list->setCurrentRow(row);
  // A row such as -1 has no item to scroll to.
  if (row >= 0 && row < m_list->count()) m_list->scrollToItem(m_list->item(row));
  m_syncing = false;
}

}  // namespace lumbrel
