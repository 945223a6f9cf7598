// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ui/clipboard_text.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

namespace lumbrel {

// Stores text on the clipboard in two formats and reads it back, trying the exact bytes first and
// falling back to the Unicode text.
void PutTextOnClipboard(const std::string& bytes) {
  auto* data = new QMimeData;
  data->setText(QString::fromStdString(bytes));
  data->setData(QString::fromLatin1(kExactTextMimeType),
                QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
  // The clipboard takes ownership of data, so it is not deleted here.
  QApplication::clipboard()->setMimeData(data);
}

std::string TextFromClipboard() {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  if (!data) return {};
  const QString exact = QString::fromLatin1(kExactTextMimeType);
  if (data->hasFormat(exact)) {
    const QByteArray bytes = data->data(exact);
    // The explicit size keeps NUL bytes inside the text.
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  }
  return data->text().toStdString();
}

}  // namespace lumbrel
