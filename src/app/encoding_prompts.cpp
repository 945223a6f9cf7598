// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/encoding_prompts.h"

#include <QMessageBox>
#include <QPushButton>

#include "app/res_qt.h"
#include "editor/encoding_signs.h"
#include "insert/ui/app_message_box.h"

namespace lumbrel {

namespace {

QString Name(const TextEncoding& e) { return QString::fromStdString(DisplayName(e)); }

// The note that the page's own label changes too; %1 is the encoding saved in.
QString RelabelNote(const TextEncoding& e) {
  return QLatin1Char('\n') + ProgramQText(ProgramText::RelabelNote, {Name(e)});
}

// Keep the page as bytes and write them as they are, or cancel (the default).
bool AskKeepBytes(QWidget* parent, const QString& text) {
  QMessageBox box(parent);
  SetUpQuestion(box, text);
  QPushButton* bytes = box.addButton(ProgramQText(ProgramText::ButtonSaveAsBytes), QMessageBox::AcceptRole);
  QPushButton* cancel = box.addButton(ProgramQText(ProgramText::ButtonCancel), QMessageBox::RejectRole);
  box.setDefaultButton(cancel);
  box.setEscapeButton(cancel);
  box.exec();
  return box.clickedButton() == bytes;
}

}  // namespace

QString DescribeUnencodable(const std::string& character) {
  if (character.empty() || !CheckUtf8(character).valid) {
    const unsigned byte = character.empty() ? 0 : static_cast<unsigned char>(character.front());
    return ProgramQText(ProgramText::UnencodableByte,
                        {QString::number(byte, 16).toUpper().rightJustified(2, QLatin1Char('0'))});
  }
  const QString text = QString::fromStdString(character);
  const uint point = text.toUcs4().value(0);
  return ProgramQText(ProgramText::UnencodableCharacter,
                      {text, QString::number(point, 16).toUpper().rightJustified(4, QLatin1Char('0'))});
}

bool IsStrayByte(const CLumbrelDoc::Unencodable& what) {
  return what.character.empty() || !CheckUtf8(what.character).valid;
}

bool AskSaveAsUtf8(QWidget* parent, const CLumbrelDoc::Unencodable& what, const TextEncoding& encoding,
                   bool relabel) {
  QString text = ProgramQText(ProgramText::UnencodableAsk,
                              {QString::number(what.line), DescribeUnencodable(what.character), Name(encoding)});
  if (relabel) text += RelabelNote(kUtf8);
  QMessageBox box(parent);
  SetUpQuestion(box, text);
  QPushButton* utf8 = box.addButton(ProgramQText(ProgramText::ButtonSaveAsUtf8), QMessageBox::AcceptRole);
  QPushButton* cancel = box.addButton(ProgramQText(ProgramText::ButtonCancel), QMessageBox::RejectRole);
  box.setDefaultButton(cancel);
  box.setEscapeButton(cancel);
  box.exec();
  return box.clickedButton() == utf8;
}

bool AskSaveAsBytes(QWidget* parent, const CLumbrelDoc::Unencodable& what, const TextEncoding& encoding) {
  return AskKeepBytes(parent, ProgramQText(ProgramText::NotInEncodingByteAsk,
                                           {QString::number(what.line), DescribeUnencodable(what.character),
                                            Name(encoding)}));
}

bool AskSaveEnteredIntoBytes(QWidget* parent, const CLumbrelDoc::Unencodable& what) {
  return AskKeepBytes(parent, ProgramQText(ProgramText::EnteredIntoBytesAsk,
                                           {QString::number(what.line), DescribeUnencodable(what.character)}));
}

bool AskSaveRelabelled(QWidget* parent, const TextEncoding& encoding) {
  QMessageBox box(parent);
  SetUpQuestion(box, ProgramQText(ProgramText::SaveRelabelledAsk, {Name(encoding)}) + RelabelNote(encoding));
  QPushButton* save = box.addButton(ProgramQText(ProgramText::ButtonSave), QMessageBox::AcceptRole);
  QPushButton* cancel = box.addButton(ProgramQText(ProgramText::ButtonCancel), QMessageBox::RejectRole);
  box.setDefaultButton(save);
  box.setEscapeButton(cancel);
  box.exec();
  return box.clickedButton() == save;
}

bool AskReopenDroppingChanges(QWidget* parent, const QString& name, const TextEncoding& encoding) {
  QMessageBox box(parent);
  SetUpQuestion(box, ProgramQText(ProgramText::ReopenDroppingChangesAsk, {name, Name(encoding)}));
  box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
  box.button(QMessageBox::Yes)->setText(ProgramQText(ProgramText::ButtonYes));
  box.button(QMessageBox::No)->setText(ProgramQText(ProgramText::ButtonNo));
  box.setDefaultButton(QMessageBox::No);
  box.setEscapeButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

}  // namespace lumbrel
