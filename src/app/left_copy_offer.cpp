// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/left_copy_offer.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <cerrno>

#include "app/res_qt.h"
#include "file/left_copies.h"
#include "insert/ui/app_message_box.h"

namespace lumbrel {

namespace {

QString Decoded(const std::string& s) { return QFile::decodeName(QByteArray::fromStdString(s)); }

}  // namespace

void CLeftCopyOffer::Offer(QWidget* boxParent) {
  const std::string folder = QFile::encodeName(m_folder).toStdString();
  for (const LeftCopy& left : FindLeftCopies(folder)) {
    const QString file = QDir::toNativeSeparators(Decoded(left.target));
    const QString when = QDateTime::fromMSecsSinceEpoch(left.madeAtNs / 1000000)
                             .toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    const ProgramText state = left.file == LeftCopy::File::Gone ? ProgramText::LeftCopyFileGone
                                                                 : ProgramText::LeftCopyFileTorn;
    QMessageBox box(boxParent);
    SetUpQuestion(box, ProgramQText(ProgramText::LeftCopyAsk, {file, when, ProgramQText(state)}));
    QPushButton* restore = box.addButton(ProgramQText(ProgramText::ButtonRestore), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(ProgramQText(ProgramText::ButtonDiscard), QMessageBox::DestructiveRole);
    QPushButton* later = box.addButton(ProgramQText(ProgramText::ButtonLater), QMessageBox::RejectRole);
    box.setDefaultButton(restore);
    box.setEscapeButton(later);
    box.exec();
    if (box.clickedButton() == restore) {
      if (!RestoreLeftCopy(left, folder)) {
        const int e = errno;
        ShowAppMessage(boxParent, ProgramQText(ProgramText::LeftCopyRestoreFailed,
                                               {file, QDir::toNativeSeparators(Decoded(left.copy)),
                                                qt_error_string(e)}));
      }
    } else if (box.clickedButton() == discard) {
      DiscardLeftCopy(left);
    }
  }
}

}  // namespace lumbrel
