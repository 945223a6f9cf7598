// SPDX-License-Identifier: GPL-3.0-or-later
// A hundred documents opened and closed with the program's own commands
// leave nothing behind: no window, no object under the frame, and (outside
// the sanitizer build, where LeakSanitizer looks at the end instead) no
// heap that keeps growing.
#include <QAction>
#include <QMdiArea>
#include <gtest/gtest.h>
#include <malloc.h>

#include "app_fixture.h"
#include "res/command_table.h"

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kHeapIsMeasurable = false;
#else
constexpr bool kHeapIsMeasurable = true;
#endif

namespace lumbrel::test {
namespace {

using ManyDocumentsTest = AppTest;

size_t HeapInUse() { return mallinfo2().uordblks; }

TEST_F(ManyDocumentsTest, OpenAndCloseAHundredLeavesNothingBehind) {
  ASSERT_TRUE(Start());
  QAction* close = Frame()->CommandAction(ID_FILE_CLOSE);
  ASSERT_NE(close, nullptr);
  // Files big enough that a kept text would show.
  QStringList paths;
  for (int i = 0; i < 100; ++i)
    paths.append(WriteFile(QString("doc%1.html").arg(i), QByteArray("<P>line</P>\r\n").repeated(2000)));

  auto cycle = [&](const QString& path) {
    ASSERT_NE(m_app->DocManager()->OpenDocumentFile(path), nullptr) << path.toStdString();
    Settle();
    ASSERT_TRUE(close->isEnabled());
    close->trigger();
    Settle();
  };
  close->trigger();  // the start-up's empty document
  Settle();
  for (int i = 0; i < 10; ++i) cycle(paths[i]);
  const qsizetype objects = Frame()->findChildren<QObject*>().size();
  malloc_trim(0);
  const size_t heap = HeapInUse();

  for (const QString& p : paths) cycle(p);
  EXPECT_TRUE(m_app->DocManager()->Documents().isEmpty());
  EXPECT_TRUE(Frame()->MdiArea()->subWindowList().isEmpty());
  EXPECT_EQ(Frame()->findChildren<QObject*>().size(), objects);
  if (kHeapIsMeasurable) {
    malloc_trim(0);
    // One open document of this size holds about 250 KB (its 28 KB of text
    // in the control, styles, undo, window), so a hundred kept documents,
    // or 10 KB kept of each, would pass 1 MB.
    const auto growth = static_cast<long long>(HeapInUse()) - static_cast<long long>(heap);
    EXPECT_LT(growth, 1'000'000) << "heap grew by " << growth << " bytes";
  }
}

}  // namespace
}  // namespace lumbrel::test
