// SPDX-License-Identifier: GPL-3.0-or-later
// Where the view is left scrolled after keys on a page of one line of
// megabytes, as opened (with the final line end the program adds): once the
// caret is back at the line's start, the text starts at the left edge, as it
// does on a short page, whatever the line's length.
#include <gtest/gtest.h>

#include <string>

#include "editor/ui/qt_keystroke_rig.h"

namespace lumbrel::test {
namespace {

struct ScrollCase {
  const char* name;
  const char* keys;  // typed with the caret at the start of the page
};

const ScrollCase kBackToTheStart[] = {
    {"EndHomeType", "{End}{Home}a"},
    {"TypeAtTheEndHomeType", "{End}x{Home}a"},
    {"BackspaceAtTheEndHomeType", "{End}{BS}{Home}ab"},
};

long Send(CHtmlEdit& edit, unsigned int message, unsigned long w = 0, long l = 0) {
  return edit.SendScintilla(message, w, l);
}

// The view x of the line's first character, with the view at its left.
long StartX(CHtmlEdit& edit) { return Send(edit, QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, 0); }

std::string OneLinePage(std::size_t bytes) {
  const std::string piece = "<p class=\"x\">Hello world text 0123456789</p>";
  std::string page;
  page.reserve(bytes + 2);
  while (page.size() < bytes) page += piece;
  page.resize(bytes);
  return page + "\r\n";
}

TEST(HtmlEditScroll, BackAtTheStartOfALongLineTheViewIsAtItsLeft) {
  QtKeystrokeRig rig;
  rig.edit.SetText("<p>short</p>\r\n");
  rig.edit.SetSel(0, 0);
  const long shortStart = StartX(rig.edit);
  // Far enough along that a view x as a float has steps of 8 px; lengths a
  // byte apart end the line at other x within those steps.
  for (std::size_t bytes = 10'000'000; bytes < 10'000'004; ++bytes) {
    const std::string page = OneLinePage(bytes);
    for (const ScrollCase& c : kBackToTheStart) {
      rig.edit.SetText(page);
      rig.edit.SetSel(0, 0);
      rig.keyboard.Type(c.keys);
      EXPECT_EQ(Send(rig.edit, QsciScintillaBase::SCI_GETXOFFSET), 0) << c.name << ", " << bytes << " bytes";
      EXPECT_EQ(StartX(rig.edit), shortStart) << c.name << ", " << bytes << " bytes";
    }
  }
}

}  // namespace
}  // namespace lumbrel::test
