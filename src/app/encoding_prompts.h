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

// Whether what stopped a save is a byte that is no text (pasted as bytes)
// rather than a character.
bool IsStrayByte(const CLumbrelDoc::Unencodable& what);

// True to save as UTF-8 instead, false to cancel. With `relabel`, the box
// says that the page's own charset label will name UTF-8 too.
bool AskSaveAsUtf8(QWidget* parent, const CLumbrelDoc::Unencodable& what, const TextEncoding& encoding,
                   bool relabel);

// A byte that is no text in the encoding stopped a save: true to keep the
// page as bytes and write them as they are, false to cancel.
bool AskSaveAsBytes(QWidget* parent, const CLumbrelDoc::Unencodable& what, const TextEncoding& encoding);

// A character typed into a page kept as bytes stopped a save: true to
// write it as its UTF-8 bytes beside the page's own, false to cancel.
bool AskSaveEnteredIntoBytes(QWidget* parent, const CLumbrelDoc::Unencodable& what);

// Saving in another encoding changes the page's own charset label to name
// it: true to go on, false to cancel.
bool AskSaveRelabelled(QWidget* parent, const TextEncoding& encoding);

// True to drop the changes of a modified document and reopen it.
bool AskReopenDroppingChanges(QWidget* parent, const QString& name, const TextEncoding& encoding);

}  // namespace lumbrel
