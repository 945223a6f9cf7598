// SPDX-License-Identifier: GPL-3.0-or-later
// The questions about a document's encoding: a character the encoding
// cannot hold stopped a save; reopening in another encoding would drop the
// changes.
#pragma once

#include <QString>
#include <string>

#include "editor/text_encoding.h"
#include "editor/ui/lumbrel_doc.h"

class QWidget;

namespace lumbrel {

// How the message names what does not fit: the character and its code
// point, or the byte that is not UTF-8.
QString DescribeUnencodable(const std::string& character);

// True to save as UTF-8 instead, false to cancel.
bool AskSaveAsUtf8(QWidget* parent, const CLumbrelDoc::Unencodable& what, const TextEncoding& encoding);

// True to drop the changes of a modified document and reopen it.
bool AskReopenDroppingChanges(QWidget* parent, const QString& name, const TextEncoding& encoding);

}  // namespace lumbrel
