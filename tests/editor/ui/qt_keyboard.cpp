#include "editor/ui/qt_keyboard.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QTest>

#include "editor/virtual_keys.h"

namespace lumbrel::test {

namespace {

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

}  // namespace

void DeliverPostedEvents() {
  // Each round delivers what the one before posted.
  for (int round = 0; round < 100; ++round) QCoreApplication::sendPostedEvents();
}

void QtKeyboard::Press(const Key& key) {
  bool sent = false;
  for (const NamedKey& n : kNamedKeys) {
    if (n.virtualKey == key.virtualKey) {
      QTest::keyClick(&m_target, n.qtKey);
      sent = true;
      break;
    }
  }
  if (!sent && key.character >= 0x20 && key.character < 0x7F) {
    QTest::keyClick(&m_target, static_cast<char>(key.character));
  } else if (!sent && key.character >= 0) {
    const char32_t cp = static_cast<char32_t>(key.character);
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUcs4(&cp, 1));
    QApplication::sendEvent(&m_target, &commit);
  }
  DeliverPostedEvents();
}

}  // namespace lumbrel::test
