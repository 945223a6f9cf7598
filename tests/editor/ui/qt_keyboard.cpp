// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ui/qt_keyboard.h"

#include <Qsci/qsciscintillabase.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QTest>

#include "editor/edit_surface.h"
#include "editor/virtual_keys.h"

namespace lumbrel::test {

namespace {

// Turns one Key of a keystroke table into Qt events on the target widget. Press looks for an
// editing command first, then a mouse action, then a key, and handles only the first it finds;
// each way ends by delivering posted events, so the next key meets their results. Commands need a
// target that is also a CEditSurface, and mouse actions one that is a QsciScintillaBase, or the
// casts throw.
struct NamedKey {
  int virtualKey;
  Qt::Key qtKey;
};

constexpr NamedKey kNamedKeys[] = {
    {VK_RETURN, Qt::Key_Return}, {VK_BACK, Qt::Key_Backspace}, {VK_DELETE, Qt::Key_Delete},
    {VK_ESCAPE, Qt::Key_Escape}, {VK_LEFT, Qt::Key_Left},      {VK_RIGHT, Qt::Key_Right},
    {VK_UP, Qt::Key_Up},         {VK_DOWN, Qt::Key_Down},      {VK_HOME, Qt::Key_Home},
    {VK_END, Qt::Key_End},       {VK_TAB, Qt::Key_Tab},        {VK_SPACE, Qt::Key_Space},
    {VK_PRIOR, Qt::Key_PageUp},  {VK_NEXT, Qt::Key_PageDown},  {VK_INSERT, Qt::Key_Insert},
};

// The point of the text control's viewport on the left edge of byte
// position p, halfway down its line; inside picks a point inside the
// character there instead of its edge.
QPoint PointOf(QsciScintillaBase& sci, int p, bool inside) {
  const long x = sci.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, static_cast<long>(p));
  const long y = sci.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, static_cast<long>(p));
  const long line = sci.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(p));
  const long height = sci.SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, static_cast<unsigned long>(line));
  // The 2 pixels move the point off the edge between two characters, so that a double-click lands
  // on the character at p. With y 40 and a height of 16 the point is at 48.
  return QPoint(static_cast<int>(x) + (inside ? 2 : 0), static_cast<int>(y + height / 2));
}

void UseMouse(QWidget& target, const Key& key) {
  auto& sci = dynamic_cast<QsciScintillaBase&>(target);
  QWidget* viewport = sci.viewport();
  const QPoint at = PointOf(sci, key.at, key.mouse == Key::Mouse::DoubleClick);
  switch (key.mouse) {
    case Key::Mouse::Click:
      QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
      break;
    case Key::Mouse::DoubleClick:
      // As the window system sends it: a click, then a double-click press
      // and its release.
      QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
      QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
      QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
      break;
    case Key::Mouse::Drag: {
      // Worked out before the press, so both ends are measured on the same view of the text.
      const QPoint to = PointOf(sci, key.to, false);
      QTest::mousePress(viewport, Qt::LeftButton, {}, at);
      QTest::mouseMove(viewport, to);
      QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
      break;
    }
    case Key::Mouse::None:
      break;
  }
}

}  // namespace

void DeliverPostedEvents() {
  // Each round delivers what the one before posted.
  for (int round = 0; round < 100; ++round) QCoreApplication::sendPostedEvents();
}

void QtKeyboard::Press(const Key& key) {
  if (key.command != Key::Command::None) {
    RunCommand(dynamic_cast<CEditSurface&>(m_target), key.command);
    DeliverPostedEvents();
    return;
  }
  if (key.mouse != Key::Mouse::None) {
    UseMouse(m_target, key);
    DeliverPostedEvents();
    return;
  }
  // Keeps a named key from going out twice: the space bar matches VK_SPACE and may carry the
  // character 0x20 as well.
  bool sent = false;
  for (const NamedKey& n : kNamedKeys) {
    if (n.virtualKey == key.virtualKey) {
      QTest::keyClick(&m_target, n.qtKey);
      sent = true;
      break;
    }
  }
  // 0x41 goes out as a key click, 0x3042 takes the branch below as a commit, and a negative
  // character sends nothing.
  if (!sent && key.character >= 0x20 && key.character < 0x7F) {
    QTest::keyClick(&m_target, static_cast<char>(key.character));
  } else if (!sent && key.character >= 0) {
    const char32_t cp = static_cast<char32_t>(key.character);
    QInputMethodEvent commit;
    // fromUcs4 makes a surrogate pair of a character above 0xFFFF, which a single QChar could not
    // hold.
    commit.setCommitString(QString::fromUcs4(&cp, 1));
    QApplication::sendEvent(&m_target, &commit);
  }
  DeliverPostedEvents();
}

}  // namespace lumbrel::test
