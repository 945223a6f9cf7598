// SPDX-License-Identifier: GPL-3.0-or-later
// Paste's state comes from what the clipboard offers, never from its data:
// fetching a large clipboard on every state refresh burns CPU, and with a
// hung owner it freezes the program.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include "editor/ui/html_edit.h"
#include "support/keystroke_cases.h"

namespace lumbrel::test {
namespace {

// Offers the given formats and counts every question and every fetch.
class CountingMimeData : public QMimeData {
 public:
  explicit CountingMimeData(QStringList offered) : m_offered(std::move(offered)) {}
  QStringList formats() const override {
    ++formatsAsked;
    return m_offered;
  }
  bool hasFormat(const QString& f) const override { return formats().contains(f); }
  mutable int formatsAsked = 0;
  mutable int fetched = 0;

 protected:
  QVariant retrieveData(const QString&, QMetaType) const override {
    ++fetched;
    return QString(20'000'000, QLatin1Char('x'));
  }

 private:
  QStringList m_offered;
};

struct OfferCase {
  const char* name;
  QStringList formats;
  bool canPaste;
};

TEST(ClipboardOffer, PasteStateAsksWhatIsOfferedWithoutFetching) {
  const OfferCase cases[] = {
      {"PlainText", {"text/plain"}, true},
      {"TextAmongOthers", {"text/html", "text/plain;charset=utf-8", "text/plain"}, true},
      {"PictureOnly", {"image/png"}, false},
      {"Nothing", {}, false},
  };
  CHtmlEdit edit(nullptr, TestWordListDir());
  for (const OfferCase& c : cases) {
    auto* data = new CountingMimeData(c.formats);
    QApplication::clipboard()->setMimeData(data);  // the clipboard owns it
    EXPECT_EQ(edit.CanPaste(), c.canPaste) << c.name;
    const int asked = data->formatsAsked;
    for (int refresh = 0; refresh < 3; ++refresh) EXPECT_EQ(edit.CanPaste(), c.canPaste) << c.name;
    EXPECT_EQ(data->fetched, 0) << c.name;
    EXPECT_EQ(data->formatsAsked, asked) << c.name << ": asked again before the clipboard changed";
  }
  QApplication::clipboard()->clear();
  EXPECT_FALSE(edit.CanPaste());
}

TEST(ClipboardOffer, OwnCopyEnablesPaste) {
  QApplication::clipboard()->clear();
  CHtmlEdit edit(nullptr, TestWordListDir());
  ASSERT_FALSE(edit.CanPaste());
  edit.SetText("<B>x");
  edit.SetSel(0, 3);
  edit.Copy();
  EXPECT_TRUE(edit.CanPaste());
  QApplication::clipboard()->clear();
}

}  // namespace
}  // namespace lumbrel::test
