// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/encoding_prompts.h"

#include <QMessageBox>
#include <QPushButton>

#include "app/app_name.h"
#include "editor/encoding_signs.h"

namespace lumbrel {

namespace {

// Builds the modal questions that come up when a document's encoding stands in the way of a save
// or a reopen. Each returns true only for the button that goes ahead, so Escape or closing the box
// counts as a refusal. The functions only ask: the caller changes the encoding, the label or the
// text and then tries again.
QString Name(const TextEncoding& e) { return QString::fromStdString(DisplayName(e)); }

// %1 is the encoding saved in.
const char* const kRelabelNote =
    "\nページの文字コードの宣言 (meta charset、XML 宣言) も %1 に書き換えます (元に戻すで戻せます)。";

// Keep the page as bytes and write them as they are, or cancel (the default).
bool AskKeepBytes(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, AppName(), text, QMessageBox::NoButton, parent);
  QPushButton* bytes = box.addButton(QStringLiteral("バイト列のまま保存(&B)"), QMessageBox::AcceptRole);
  QPushButton* cancel = box.addButton(QStringLiteral("ｷｬﾝｾﾙ"), QMessageBox::RejectRole);
  box.setDefaultButton(cancel);
  box.setEscapeButton(cancel);
  box.exec();
  // With buttons of its own the box's exec() result is not a standard button code, so the clicked
  // button is compared instead.
  return box.clickedButton() == bytes;
}

}  // namespace

QString DescribeUnencodable(const std::string& character) {
  if (character.empty() || !CheckUtf8(character).valid) {
    // Only the first byte is named, padded to two digits: byte 5 reads 0x05. An empty string is
    // shown as 0x00.
    const unsigned byte = character.empty() ? 0 : static_cast<unsigned char>(character.front());
    return QStringLiteral("バイト 0x%1").arg(QString::number(byte, 16).toUpper().rightJustified(2, QLatin1Char('0')));
  }
  const QString text = QString::fromStdString(character);
  // Going through UCS-4 makes a surrogate pair one code point. Short ones are padded to four
  // digits, so é reads U+00E9, while U+1F600 keeps its five.
  const uint point = text.toUcs4().value(0);
  return QStringLiteral("文字 \"%1\" (U+%2)").arg(text, QString::number(point, 16).toUpper().rightJustified(4, QLatin1Char('0')));
}

// The same test picks the byte wording in DescribeUnencodable; keep the two in step, or a box
// would speak of a character while offering to keep bytes.
bool IsStrayByte(const CLumbrelDoc::Unencodable& what) {
  return what.character.empty() || !CheckUtf8(what.character).valid;
}

bool AskSaveAsUtf8(QWidget* parent, const CLumbrelDoc::Unencodable& what, const TextEncoding& encoding,
                   bool relabel) {
  QString text = QStringLiteral("%1 行目の%2 は %3 では保存できません。\n"
                                "UTF-8 で保存するか、キャンセルしてその文字を直してください。")
                     .arg(what.line)
                     .arg(DescribeUnencodable(what.character), Name(encoding));
  // Added after the message's own markers are filled, since the note has a %1 of its own.
  if (relabel) text += QString::fromUtf8(kRelabelNote).arg(Name(kUtf8));
  QMessageBox box(QMessageBox::NoIcon, AppName(), text, QMessageBox::NoButton, parent);
  QPushButton* utf8 = box.addButton(QStringLiteral("UTF-8 で保存(&U)"), QMessageBox::AcceptRole);
  QPushButton* cancel = box.addButton(QStringLiteral("キャンセル"), QMessageBox::RejectRole);
  box.setDefaultButton(cancel);
  box.setEscapeButton(cancel);
  box.exec();
  return box.clickedButton() == utf8;
}

// UTF-8 is not offered, because a byte that is not valid UTF-8 could not be written in it either.
bool AskSaveAsBytes(QWidget* parent, const CLumbrelDoc::Unencodable& what, const TextEncoding& encoding) {
  const QString text = QStringLiteral("%1 行目の%2 は %3 の文字ではありません。\n"
                                      "%3 のﾌｧｲﾙには書き込めないため、保存していません。\n"
                                      "バイト列のまま保存するか、ｷｬﾝｾﾙしてそのバイトを直してください。")
                           .arg(what.line)
                           .arg(DescribeUnencodable(what.character), Name(encoding));
  return AskKeepBytes(parent, text);
}

// This concerns a real character, not a stray byte. On true, SaveDocument calls KeepEnteredText
// before it saves again.
bool AskSaveEnteredIntoBytes(QWidget* parent, const CLumbrelDoc::Unencodable& what) {
  const QString text = QStringLiteral("%1 行目の%2 は、バイト列のまま開いたページに入力された文字です。\n"
                                      "保存すると UTF-8 で書き込まれ、元のバイトと文字コードが混ざります。\n"
                                      "バイト列のまま保存するか、ｷｬﾝｾﾙしてその文字を直してください。")
                           .arg(what.line)
                           .arg(DescribeUnencodable(what.character));
  return AskKeepBytes(parent, text);
}

bool AskSaveRelabelled(QWidget* parent, const TextEncoding& encoding) {
  const QString text = QStringLiteral("%1 で保存します。").arg(Name(encoding)) +
                       QString::fromUtf8(kRelabelNote).arg(Name(encoding));
  QMessageBox box(QMessageBox::NoIcon, AppName(), text, QMessageBox::NoButton, parent);
  QPushButton* save = box.addButton(QStringLiteral("保存(&S)"), QMessageBox::AcceptRole);
  QPushButton* cancel = box.addButton(QStringLiteral("ｷｬﾝｾﾙ"), QMessageBox::RejectRole);
  // Saving is the default here, unlike in the boxes that default to cancelling; the label edit can
  // be undone.
  box.setDefaultButton(save);
  box.setEscapeButton(cancel);
  box.exec();
  return box.clickedButton() == save;
}

bool AskReopenDroppingChanges(QWidget* parent, const QString& name, const TextEncoding& encoding) {
  // Both values go in with one arg call, so a file name that holds "%2" is not mistaken for the
  // marker of the encoding.
  const QString text = QStringLiteral("%1 は変更されています。\n変更を破棄して %2 で開き直しますか?").arg(name, Name(encoding));
  QMessageBox box(QMessageBox::NoIcon, AppName(), text, QMessageBox::Yes | QMessageBox::No, parent);
  box.button(QMessageBox::Yes)->setText(QStringLiteral("はい(&Y)"));
  box.button(QMessageBox::No)->setText(QStringLiteral("いいえ(&N)"));
  // Enter and Escape both mean No, so the changes are dropped only on a deliberate Yes.
  box.setDefaultButton(QMessageBox::No);
  box.setEscapeButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

}  // namespace lumbrel
