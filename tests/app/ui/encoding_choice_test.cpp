// SPDX-License-Identifier: GPL-3.0-or-later
// The encoding as the user meets it in the running program: the status
// bar's pane, the choice when a character does not fit on save, reopening
// and saving in another encoding from the pane's menu.
#include <QActionGroup>
#include <QMenu>
#include <QSet>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include "app/encoding_pane.h"
#include "app/line_end_pane.h"
#include "app_fixture.h"
#include "editor/ui/lumbrel_doc.h"
#include "res/command_table.h"

namespace lumbrel::test {
namespace {

using EncodingChoiceTest = AppTest;

// <p>日本</p> in Shift_JIS, labelled utf-8 as the corpus's CP932 page is.
const QByteArray kSjisPage = "<meta charset=\"utf-8\">\r\n<p>\x93\xFA\x96\x7B</p>\r\n";

std::string Utf8(const QString& s) { return s.toStdString(); }

QString PaneText(CMainFrame* frame) { return frame->EncodingPane()->text(); }

// An encoding entry's name, without the number that is its access key.
QString EntryName(const QAction* a) { return a->text().section(QLatin1Char(' '), 1); }

// Triggers the pane menu's entry: `submenu` is the start of the submenu's text.
void PickFromPane(CMainFrame* frame, const QString& submenu, const QString& encoding) {
  std::unique_ptr<QMenu> menu(frame->EncodingPane()->CreateMenu(frame));
  for (QAction* a : menu->actions()) {
    if (!a->menu() || !a->text().startsWith(submenu)) continue;
    ASSERT_TRUE(a->isEnabled()) << submenu.toStdString();
    for (QAction* e : a->menu()->actions())
      if (EntryName(e) == encoding) return e->trigger();
  }
  FAIL() << "no " << submenu.toStdString() << " / " << encoding.toStdString();
}

TEST_F(EncodingChoiceTest, ThePaneShowsTheActiveDocumentsEncoding) {
  const QString sjis = WriteFile("sjis.html", kSjisPage);
  const QString bom = WriteFile("bom.html", "\xEF\xBB\xBF<p>x</p>\r\n");
  const QString bytes = WriteFile("bytes.html", "<p>\x81\x20\x8E\x20\xC3\x28\xFF\x81\x8D\x90</p>\r\n");
  ASSERT_TRUE(Start());
  EXPECT_EQ(PaneText(Frame()), "UTF-8") << "a new document";
  struct Case {
    QString path;
    QString shown;
  } cases[] = {{sjis, "Shift_JIS"}, {bom, "UTF-8 (BOM)"}, {bytes, "ﾊﾞｲﾄ列のまま"}};
  for (const Case& c : cases) {
    m_app->DocManager()->OpenDocumentFile(c.path);
    Settle();
    EXPECT_EQ(PaneText(Frame()), c.shown);
    const QString tip = Frame()->EncodingPane()->toolTip().remove(QChar::LineSeparator);
    EXPECT_TRUE(tip.startsWith("文字ｺｰﾄﾞ: " + c.shown + "\nｸﾘｯｸするかF8を押すと")) << tip.toStdString();
    EXPECT_EQ(tip.contains("ﾊﾞｲﾄをそのまま開いています"), c.shown == "ﾊﾞｲﾄ列のまま");
  }
  EXPECT_TRUE(Frame()->statusBar()->isAncestorOf(Frame()->EncodingPane()));
}

TEST_F(EncodingChoiceTest, AnEmojiInAShiftJisPageAsksAndSavesAsUtf8OrNothing) {
  const QString file = WriteFile("sjis.html", kSjisPage);
  ASSERT_TRUE(Start({file}));
  CEditSurface& text = View()->GetSurface();
  text.SetSel(33, 33);  // after 日本 on the second line
  text.ReplaceSel("😀", true);

  {  // Cancel: nothing written, still modified, still Shift_JIS.
    ModalAnswerer answers;
    answers.QueueButton("ｷｬﾝｾﾙ");
    Frame()->RouteCommand(ID_FILE_SAVE);
    Settle();
    EXPECT_EQ(Utf8(answers.texts.value(0)),
              "2行目の文字「😀」(U+1F600)はShift_JISでは保存できません。\n"
              "UTF-8で保存するか、ｷｬﾝｾﾙしてその文字を直してください。");
    EXPECT_EQ(ReadFile(file), kSjisPage);
    EXPECT_TRUE(View()->GetDocument()->IsModified());
    EXPECT_EQ(PaneText(Frame()), "Shift_JIS");
  }
  {  // Closing asks to save; the save meets the emoji again and is cancelled: the window stays.
    ModalAnswerer answers;
    answers.QueueButton("はい");
    answers.QueueButton("ｷｬﾝｾﾙ");
    Frame()->RouteCommand(ID_FILE_CLOSE);
    Settle();
    EXPECT_EQ(answers.answered, 2);
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(ReadFile(file), kSjisPage);
  }
  {  // UTF-8: the whole page is written in UTF-8, which Save keeps.
    ModalAnswerer answers;
    answers.QueueButton("UTF-8で保存");
    Frame()->RouteCommand(ID_FILE_SAVE);
    Settle();
    EXPECT_EQ(ReadFile(file), "<meta charset=\"utf-8\">\r\n<p>日本😀</p>\r\n");
    EXPECT_FALSE(View()->GetDocument()->IsModified());
    EXPECT_EQ(PaneText(Frame()), "UTF-8");
  }
}

TEST_F(EncodingChoiceTest, AStrayByteIsNamedAsAByte) {
  const QString bytes = WriteFile("bytes.html", "<p>\x81\x20\x8E\x20\xC3\x28\xFF\x81\x8D\x90</p>\r\n");
  ASSERT_TRUE(Start({bytes}));
  ModalAnswerer answers;
  answers.QueueButton("ｷｬﾝｾﾙ");
  PickFromPane(Frame(), "文字ｺｰﾄﾞを指定して保存", "Shift_JIS");
  Settle();
  // Not the UTF-8 offer: that would write the byte into a UTF-8 file.
  EXPECT_EQ(Utf8(answers.texts.value(0)),
            "1行目のﾊﾞｲﾄ0x81はShift_JISの文字ではありません。\n"
            "Shift_JISのﾌｧｲﾙには書き込めないため、保存していません。\n"
            "ﾊﾞｲﾄ列のまま保存するか、ｷｬﾝｾﾙしてそのﾊﾞｲﾄを直してください。");
  EXPECT_EQ(PaneText(Frame()), "ﾊﾞｲﾄ列のまま") << "the save did not happen";
}

TEST_F(EncodingChoiceTest, ReopenAsAnotherEncodingAsksFirstWhenModified) {
  // EUC-JP that the detector reads; the user first takes it for windows-1252.
  const QByteArray euc = "<p>\xC6\xFC\xCB\xDC\xA4\xCE\xCA\xB8\xBE\xCF</p>\r\n";
  const QString file = WriteFile("euc.html", euc);
  ASSERT_TRUE(Start({file}));
  EXPECT_EQ(PaneText(Frame()), "EUC-JP");
  PickFromPane(Frame(), "文字ｺｰﾄﾞを指定して開き直す", "windows-1252");
  Settle();
  EXPECT_EQ(PaneText(Frame()), "windows-1252");
  EXPECT_EQ(View()->GetSurface().GetText(), "<p>ÆüËÜ¤ÎÊ¸¾Ï</p>\r\n");

  View()->GetSurface().ReplaceSel("x", true);
  {  // No: the change stays.
    ModalAnswerer answers;
    answers.QueueButton("いいえ");
    PickFromPane(Frame(), "文字ｺｰﾄﾞを指定して開き直す", "EUC-JP");
    Settle();
    EXPECT_EQ(answers.texts.value(0), "「" + QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath()) +
                                          "」は変更されています。\n変更を破棄してEUC-JPで開き直しますか?");
    EXPECT_TRUE(View()->GetDocument()->IsModified());
    EXPECT_EQ(PaneText(Frame()), "windows-1252");
  }
  {  // Yes: read again, not modified.
    ModalAnswerer answers;
    answers.QueueButton("はい");
    PickFromPane(Frame(), "文字ｺｰﾄﾞを指定して開き直す", "EUC-JP");
    Settle();
    EXPECT_EQ(View()->GetSurface().GetText(), "<p>日本の文章</p>\r\n");
    EXPECT_FALSE(View()->GetDocument()->IsModified());
    EXPECT_EQ(PaneText(Frame()), "EUC-JP");
  }
  {  // An encoding the bytes do not come back from is refused with a message.
    ModalAnswerer answers;
    PickFromPane(Frame(), "文字ｺｰﾄﾞを指定して開き直す", "UTF-8");
    Settle();
    EXPECT_TRUE(answers.texts.value(0).contains("UTF-8として読むと元のﾊﾞｲﾄに戻せない"));
    EXPECT_EQ(PaneText(Frame()), "EUC-JP");
  }
  {  // Modified: the refusal comes first and alone, never after a yes to
     // dropping the changes.
    View()->GetSurface().ReplaceSel("y", true);
    ModalAnswerer answers;  // closes each box, as Escape does
    PickFromPane(Frame(), "文字ｺｰﾄﾞを指定して開き直す", "UTF-8");
    Settle();
    ASSERT_EQ(answers.texts.size(), 1);
    EXPECT_TRUE(answers.texts[0].contains("UTF-8として読むと元のﾊﾞｲﾄに戻せない")) << answers.texts[0].toStdString();
    EXPECT_TRUE(View()->GetDocument()->IsModified());
    EXPECT_EQ(View()->GetSurface().GetText(), "y<p>日本の文章</p>\r\n");
  }
}

TEST_F(EncodingChoiceTest, ThePaneIsFoundAndItsMenuReachedFromTheKeyboard) {
  const QString file = WriteFile("sjis.html", kSjisPage);
  ASSERT_TRUE(Start({file}));
  CEncodingPane* pane = Frame()->EncodingPane();
  EXPECT_EQ(pane->cursor().shape(), Qt::PointingHandCursor);
  std::unique_ptr<QMenu> menu(pane->CreateMenu(Frame()));
  QStringList entries;
  for (QAction* sub : menu->actions()) {
    ASSERT_NE(sub->menu(), nullptr);
    entries.append(sub->text());
    QSet<QChar> keys;
    for (QAction* e : sub->menu()->actions()) {
      entries.append(e->text());
      SCOPED_TRACE(e->text().toStdString());
      // Numbered access keys, one each.
      ASSERT_TRUE(e->text().startsWith('&'));
      EXPECT_FALSE(keys.contains(e->text()[1]));
      keys.insert(e->text()[1]);
      // The one-of-many mark on the current encoding alone.
      const bool current = EntryName(e) == "Shift_JIS";
      EXPECT_EQ(e->isCheckable(), current);
      EXPECT_EQ(e->isChecked(), current);
      if (current) {
        ASSERT_NE(e->actionGroup(), nullptr);
        EXPECT_TRUE(e->actionGroup()->isExclusive());
      }
    }
  }
  EXPECT_EQ(entries.size(), 2 + 9 + 8);

  // The line-end pane beside it is a menu pane too, its mode marked alone.
  CLineEndPane* lineEnds = Frame()->LineEndPane();
  EXPECT_EQ(lineEnds->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_FALSE(lineEnds->toolTip().isEmpty());
  std::unique_ptr<QMenu> modes(lineEnds->CreateMenu(Frame()));
  QStringList modeEntries;
  for (QAction* a : modes->actions()) {
    modeEntries.append(a->text());
    EXPECT_EQ(a->isChecked(), a->text() == "CRLFで保存(&C)");
    EXPECT_EQ(a->isCheckable(), a->isChecked());
  }
  EXPECT_EQ(modeEntries, (QStringList{"CRLFで保存(&C)", "LFで保存(&L)"}));

  // F8 brings up both panes' entries, in the order the panes stand.
  QStringList shown;
  QTimer::singleShot(100, [&shown] {
    if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      for (QAction* sub : popup->actions()) {
        if (sub->isSeparator()) continue;
        shown.append(sub->text());
        if (sub->menu())
          for (QAction* e : sub->menu()->actions()) shown.append(e->text());
      }
      popup->close();
    }
  });
  Frame()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Frame()));
  QTest::keyClick(&View()->GetEdit(), Qt::Key_F8);
  Settle();
  EXPECT_EQ(shown, modeEntries + entries);
}

TEST_F(EncodingChoiceTest, SaveAsAnotherEncodingIsKeptForSave) {
  const QString file = WriteFile("sjis.html", kSjisPage);
  ASSERT_TRUE(Start({file}));
  {  // The page's label changes with it, and the box says so first.
    ModalAnswerer answers;
    answers.QueueButton("保存");
    PickFromPane(Frame(), "文字ｺｰﾄﾞを指定して保存", "UTF-16LE (BOM)");
    Settle();
    EXPECT_EQ(Utf8(answers.texts.value(0)),
              "UTF-16LE (BOM)で保存します。\n"
              "ﾍﾟｰｼﾞの文字ｺｰﾄﾞの宣言(meta charset、XML宣言)もUTF-16LE (BOM)に書き換えます。[元に戻す]で戻せます。");
  }
  const QString page = QStringLiteral("<meta charset=\"UTF-16LE\">\r\n<p>日本</p>\r\n");
  QByteArray utf16("\xFF\xFE", 2);
  utf16.append(reinterpret_cast<const char*>(page.utf16()), page.size() * 2);
  EXPECT_EQ(ReadFile(file), utf16);
  EXPECT_EQ(PaneText(Frame()), "UTF-16LE (BOM)");

  View()->GetSurface().SetSel(-1, -1);
  View()->GetSurface().ReplaceSel("x", true);
  Frame()->RouteCommand(ID_FILE_SAVE);
  Settle();
  EXPECT_TRUE(ReadFile(file).endsWith(QByteArray("x\0", 2)));

  // A document never saved gets the save dialog; cancelled, the encoding stays.
  Frame()->RouteCommand(ID_FILE_NEW);
  Settle();
  ModalAnswerer answers;
  answers.Queue([](QWidget* w) { w->close(); });
  PickFromPane(Frame(), "文字ｺｰﾄﾞを指定して保存", "EUC-JP");
  Settle();
  EXPECT_EQ(answers.answered, 1);
  EXPECT_EQ(PaneText(Frame()), "UTF-8");
}

}  // namespace
}  // namespace lumbrel::test
