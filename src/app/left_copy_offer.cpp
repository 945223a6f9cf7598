// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/left_copy_offer.h"

#include <QDir>
#include <QFile>
#include <cerrno>

#include "app/crash_leftover_question.h"
#include "app/res_qt.h"
#include "file/left_copies.h"
#include "insert/ui/app_message_box.h"

namespace lumbrel {

namespace {

// Undoes the encodeName step used for the folder: the copies' paths are held as file-system bytes.
QString Decoded(const std::string& s) { return QFile::decodeName(QByteArray::fromStdString(s)); }

}  // namespace

void CLeftCopyOffer::Offer(QWidget* boxParent) {
  const std::string folder = QFile::encodeName(m_folder).toStdString();
  for (const LeftCopy& left : FindLeftCopies(folder)) {
    const QString file = QDir::toNativeSeparators(Decoded(left.target));
    // Nanoseconds to milliseconds: 1500000000 becomes 1500, and any smaller remainder is dropped.
    const QString when = LeftoverTime(static_cast<qint64>(left.madeAtNs / 1000000));
    // Every state other than Gone is worded as a torn file.
    const ProgramText state = left.file == LeftCopy::File::Gone ? ProgramText::LeftCopyFileGone
                                                                 : ProgramText::LeftCopyFileTorn;
    const LeftoverAnswer answer =
        AskAboutLeftover(boxParent, ProgramQText(ProgramText::LeftCopyAsk, {file, when, ProgramQText(state)}),
                         ProgramQText(ProgramText::ButtonRestore));
    // Only Take and Discard act. Any other answer leaves the copy where it is, so a later search
    // of the folder can offer it again.
    if (answer == LeftoverAnswer::Take) {
      if (!RestoreLeftCopy(left, folder)) {
        // Read errno at once: building the message makes further calls that may overwrite it. The
        // message also names the copy, so the user knows where the old bytes are.
        const int e = errno;
        ShowAppMessage(boxParent, ProgramQText(ProgramText::LeftCopyRestoreFailed,
                                               {file, QDir::toNativeSeparators(Decoded(left.copy)),
                                                qt_error_string(e)}));
      }
    } else if (answer == LeftoverAnswer::Discard) {
      DiscardLeftCopy(left);
    }
  }
}

}  // namespace lumbrel
