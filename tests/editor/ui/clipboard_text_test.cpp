// SPDX-License-Identifier: GPL-3.0-or-later
// What the clipboard carries: other programs read Unicode under text/plain;
// the program itself reads back the exact bytes; text put there by another
// program is pasted as its UTF-8.
#include "editor/ui/clipboard_text.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <gtest/gtest.h>

#include <string>

namespace lumbrel {
namespace {

TEST(ClipboardText, OthersGetUnicodeTheProgramGetsTheBytes) {
  struct Case {
    std::string bytes;
    QString plain;  // what another program reads
  } cases[] = {
      {"日本語 <B>", QStringLiteral("日本語 <B>")},
      {"a\r\nb", QStringLiteral("a\r\nb")},
      {"\x82\xA0<\xFF>", QStringLiteral("\uFFFD\uFFFD<\uFFFD>")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    PutTextOnClipboard(c.bytes);
    EXPECT_EQ(QApplication::clipboard()->text(), c.plain);
    EXPECT_EQ(TextFromClipboard(), c.bytes);
  }
}

TEST(ClipboardText, TextFromAnotherProgramIsItsUtf8) {
  QApplication::clipboard()->setText(QStringLiteral("外の文字"));
  EXPECT_EQ(TextFromClipboard(), "外の文字");
  QApplication::clipboard()->clear();
  EXPECT_EQ(TextFromClipboard(), "");
}

}  // namespace
}  // namespace lumbrel
