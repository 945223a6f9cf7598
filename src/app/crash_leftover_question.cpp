// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/crash_leftover_question.h"

#include <QDateTime>
#include <QMessageBox>
#include <QPushButton>

#include "app/res_qt.h"
#include "insert/ui/app_message_box.h"

namespace lumbrel {

// Asks a modal question with three buttons of its own and maps the one clicked to an answer.
// Whatever is not clearly take or discard, Escape included, ends as Later, so nothing is thrown
// away without a click on its button.
LeftoverAnswer AskAboutLeftover(QWidget* owner, const QString& text, const QString& take) {
  QMessageBox box(owner);
  SetUpQuestion(box, text);
  QPushButton* takeButton = box.addButton(take, QMessageBox::AcceptRole);
  QPushButton* discard = box.addButton(ProgramQText(ProgramText::ButtonDiscard), QMessageBox::DestructiveRole);
  QPushButton* later = box.addButton(ProgramQText(ProgramText::ButtonLater), QMessageBox::RejectRole);
  box.setDefaultButton(takeButton);
  box.setEscapeButton(later);
  box.exec();
  if (box.clickedButton() == takeButton) return LeftoverAnswer::Take;
  if (box.clickedButton() == discard) return LeftoverAnswer::Discard;
  return LeftoverAnswer::Later;
}

// The milliseconds count from the epoch in UTC; the result is in local time.
QString LeftoverTime(qint64 msSinceEpoch) {
  return QDateTime::fromMSecsSinceEpoch(msSinceEpoch).toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
}

}  // namespace lumbrel
