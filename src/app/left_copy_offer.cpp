// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/left_copy_offer.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <cerrno>

#include "app/app_name.h"
#include "file/left_copies.h"

namespace lumbrel {

namespace {

// %1 the program, %2 the file, %3 when the copy was made, %4 what became
// of the file.
const char* const kRestoreAsk =
    "%1 が前回ファイルの保存中に正しく終了しなかったため、保存前のファイルの内容が残っています。\n"
    "ファイル: %2\n"
    "保存を始めた日時: %3\n"
    "%4\n"
    "保存前の内容に戻しますか? [後で] を選ぶと、次に起動したときにもう一度たずねます。";
const char* const kTorn =
    "ファイルは書き込みの途中で止まったため、壊れているおそれがあります。";
const char* const kGone = "ファイルは見つかりません。元に戻すと、保存前の内容でファイルを作り直します。";
// %1 the file, %2 the copy, %3 the system's reason.
const char* const kRestoreFailed =
    "ファイル \"%1\" を保存前の内容に戻せませんでした。\n保存前の内容は \"%2\" に残してあります。\n(%3)";

QString Decoded(const std::string& s) { return QFile::decodeName(QByteArray::fromStdString(s)); }

}  // namespace

void CLeftCopyOffer::Offer(QWidget* boxParent) {
  const std::string folder = QFile::encodeName(m_folder).toStdString();
  for (const LeftCopy& left : FindLeftCopies(folder)) {
    const QString file = QDir::toNativeSeparators(Decoded(left.target));
    const QString when = QDateTime::fromMSecsSinceEpoch(left.madeAtNs / 1000000)
                             .toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    const char* state = left.file == LeftCopy::File::Gone ? kGone : kTorn;
    QMessageBox box(QMessageBox::NoIcon, AppName(),
                    QString::fromUtf8(kRestoreAsk).arg(AppName(), file, when, QString::fromUtf8(state)),
                    QMessageBox::NoButton, boxParent);
    QPushButton* restore = box.addButton(QStringLiteral("元に戻す(&R)"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(QStringLiteral("破棄(&D)"), QMessageBox::DestructiveRole);
    QPushButton* later = box.addButton(QStringLiteral("後で(&L)"), QMessageBox::RejectRole);
    box.setDefaultButton(restore);
    box.setEscapeButton(later);
    box.exec();
    if (box.clickedButton() == restore) {
      if (!RestoreLeftCopy(left, folder)) {
        const int e = errno;
        QMessageBox failed(QMessageBox::NoIcon, AppName(),
                           QString::fromUtf8(kRestoreFailed)
                               .arg(file, QDir::toNativeSeparators(Decoded(left.copy)), qt_error_string(e)),
                           QMessageBox::Ok, boxParent);
        failed.exec();
      }
    } else if (box.clickedButton() == discard) {
      DiscardLeftCopy(left);
    }
  }
}

}  // namespace lumbrel
