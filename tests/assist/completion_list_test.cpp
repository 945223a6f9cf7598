// SPDX-License-Identifier: GPL-3.0-or-later
#include "assist/completion_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "editor/memory_surface.h"
#include "support/temp_dir.h"

namespace lumbrel {
namespace {

using Rows = std::vector<std::string>;

// Records what the popup window was told.
class RecordingWindow : public CompletionPopupWindow {
 public:
  void ShowAt(ScreenPoint p) override { shownAt.push_back(p); }
  void HideWindow() override { ++hides; }
  void SetRows(const Rows& r) override {
    rows = r;
    // Counted apart from the contents, so that a test can tell one update from several that end in
    // the same rows.
    ++setRowsCalls;
  }
  void SetSelectedRow(int row) override { selected = row; }

  std::vector<ScreenPoint> shownAt;
  int hides = 0;
  Rows rows;
  int setRowsCalls = 0;
  // Starts at -2 because -1 already means "no selection"; a window that was told nothing stays
  // distinct from one told of an empty list.
  int selected = -2;
};

// A popup over word lists written to a temp directory; a null file content
// leaves that file out.
class CompletionListTest : public testing::Test {
 protected:
  // The files go down first because the constructor reads them: lists and messages are ready when
  // this returns. A second call in one test destroys the former popup, so references to it die.
  // The folder is shared, so a null then leaves the earlier file in place.
  CCompletionListDlg& Make(const char* tagDat, const char* paramDat) {
    if (tagDat) dir.Write("tag.dat", tagDat);
    if (paramDat) dir.Write("param.dat", paramDat);
    popup = std::make_unique<CCompletionListDlg>(
        dir.Prefix(), [this](const std::string& m) { messages.push_back(m); });
    return *popup;
  }
  // A tag popup whose rows are `rows`, row 0 selected.
  CCompletionListDlg& WithTagRows(const Rows& rows) {
    // The rows must come in list order, since FillTags sorts what it reads. With no rows the file
    // is empty, and the selection is -1 instead of 0.
    std::string bytes;
    for (const auto& r : rows) bytes += r + "\r\n";
    Make(bytes.c_str(), "");
    popup->FillTags();
    return *popup;
  }

  test::TempDir dir;
  std::unique_ptr<CCompletionListDlg> popup;
  std::vector<std::string> messages;
};

TEST_F(CompletionListTest, BothFilesMissingReportsTagFirst) {
  auto& p = Make(nullptr, nullptr);
  // Comparing the whole vector fixes both the order and the number of messages, right after
  // construction and before any fill.
  EXPECT_EQ(messages, (std::vector<std::string>{"tag.datがありません。", "param.datがありません。"}));
  EXPECT_TRUE(p.TagList().empty());
  EXPECT_TRUE(p.ParamList().empty());
  p.FillTags();
  EXPECT_EQ(p.GetCount(), 0);
  EXPECT_EQ(p.GetCurSel(), -1);
  EXPECT_EQ(p.GetSelectedName(), "");
}

TEST_F(CompletionListTest, OnlyTheMissingFileIsReported) {
  auto& p = Make("B\r\n", nullptr);
  EXPECT_EQ(messages, std::vector<std::string>{"param.datがありません。"});
  EXPECT_EQ(p.TagList(), WordList{"B"});
}

// The blank line counts as a row and sorts first, while the final CR LF adds none: four lines,
// four rows. "body" lands between "A" and "TABLE" because case is ignored. The row keeps its tab
// and description; the selected name ends at the tab.
TEST_F(CompletionListTest, TagRowsAreWholeLinesSortedWithRowZeroSelected) {
  auto& p = Make("TABLE\tテーブル\r\nbody\t本文\r\n\r\nA\tリンク\r\n", "");
  p.FillTags();
  EXPECT_EQ(p.Rows(), (Rows{"", "A\tリンク", "body\t本文", "TABLE\tテーブル"}));
  EXPECT_EQ(p.GetCurSel(), 0);
  p.SelectByPrefix("TA");
  EXPECT_EQ(p.GetRowText(p.GetCurSel()), "TABLE\tテーブル");
  EXPECT_EQ(p.GetSelectedName(), "TABLE");
}

TEST_F(CompletionListTest, AttributeRowsAreTheNamesBeforeTheFirstTab) {
  // TEXT has two tabs and is cut at the first; HREF has nothing after its tab; NOTAB has no tab
  // and is taken whole.
  auto& p = Make("", "TEXT\t#\tx\r\nALINK\t#\r\nHREF\t\r\nNOTAB\r\n");
  p.FillAttributes();
  EXPECT_EQ(p.Rows(), (Rows{"ALINK", "HREF", "NOTAB", "TEXT"}));
  EXPECT_EQ(p.GetCurSel(), 0);
}

struct LessCase {
  std::string a, b;
  bool less;
};

TEST(ListRowLessTest, OrdersBytesWithAsciiLettersFoldedTogether) {
  // Letters that differ only in case are listed in both directions, since neither may be less. "_"
  // (0x5F) before "Z" holds only if folding goes to lower case, as "Z" itself is 0x5A. "z" before
  // 0x80 needs unsigned bytes: as a signed char 0x80 would be negative and come first.
  const LessCase cases[] = {
      {"a", "B", true},       {"B", "a", false},    {"ALINK", "alink", false},
      {"alink", "ALINK", false}, {"A", "AB", true},  {"AB", "A", false},
      {"A\tx", "AB", true},   {"!--", "A", true},   {"H1", "HEAD", true},
      {"_", "Z", true},       {"_", "a", true},     {"z", "\x80", true},
      {"ACCEPT", "ACCEPT-CHARSET", true}, {"", "A", true}, {"", "", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ListRowLess(c.a, c.b), c.less) << '"' << c.a << "\" < \"" << c.b << '"';
}

TEST_F(CompletionListTest, RowsEqualButForCaseKeepTheirFileOrder) {
  // Enough rows that a sort which is not stable would show it.
  Rows variants;
  // Bit i raises letter i, giving 32 spellings that compare equal. Counting down writes ABCDE,
  // aBCDE, AbCDE and so on, which is not byte order, so a tie broken by bytes would fail as well.
  for (int mask = 31; mask >= 0; --mask) {
    std::string row = "abcde";
    for (int i = 0; i < 5; ++i)
      if (mask & (1 << i)) row[i] = static_cast<char>(row[i] - 'a' + 'A');
    variants.push_back(row);
  }
  std::string bytes;
  for (std::size_t i = 0; i < variants.size(); ++i) {
    bytes += variants[i] + "\r\n";
    // Puts "ab" after spellings 0, 8, 16 and 24, so the sort has rows to move. As a prefix of
    // "abcde" it sorts ahead of them all, hence the four at the head of the expected rows.
    if (i % 8 == 0) bytes += "ab\r\n";
  }
  auto& p = Make(bytes.c_str(), "");
  p.FillTags();
  Rows expected(4, "ab");
  expected.insert(expected.end(), variants.begin(), variants.end());
  EXPECT_EQ(p.Rows(), expected);
}

struct PrefixCase {
  Rows rows;
  int startRow;
  std::string token;
  // Equal to startRow where nothing matches, as a failed search leaves the selection alone.
  int selected;
};

TEST_F(CompletionListTest, SelectByPrefixSearchesRowZeroLast) {
  // The search runs from row 1 to the end and then tries row 0, wherever the selection stands.
  // With A, ALINK, B the token "A" gives row 1 from row 0 and from row 1 alike; with A, B, BR it
  // falls back to row 0. Trailing white space is dropped, and a token with nothing left selects
  // nothing new.
  const PrefixCase cases[] = {
      {{"A", "ALINK", "B"}, 0, "A", 1},
      {{"A", "ALINK", "B"}, 0, "a", 1},
      {{"A", "ALINK", "B"}, 0, "AL", 1},
      {{"A", "ALINK", "B"}, 0, "al", 1},
      {{"A", "ALINK", "B"}, 0, "B", 2},
      {{"A", "ALINK", "B"}, 2, "X", 2},
      {{"A", "ALINK", "B"}, 2, "", 2},
      {{"A", "ALINK", "B"}, 2, " \t", 2},
      {{"A", "ALINK", "B"}, 2, "ALINKS", 2},
      {{"A", "B", "BR"}, 2, "A", 0},
      {{"A", "B", "BR"}, 0, "B", 1},
      {{"A", "B", "BR"}, 0, "br", 2},
      {{"P", "TABLE\tテーブル", "TD"}, 0, "TABLE\r\n", 1},
      {{"P", "TABLE", "TD"}, 0, "T \t\r\n\v\f", 1},
      {{"P", "TABLE", "TD"}, 0, "TD x", 0},  // inner space stays part of the token
      {{"A", "ALINK", "B"}, 1, "a", 1},
  };
  for (const auto& c : cases) {
    // A new popup for each case, so no selection carries over from the one before.
    auto& p = WithTagRows(c.rows);
    for (int i = 0; i < c.startRow; ++i) p.MoveSelectionDown();
    ASSERT_EQ(p.GetCurSel(), c.startRow);
    p.SelectByPrefix(c.token);
    EXPECT_EQ(p.GetCurSel(), c.selected) << "token \"" << c.token << "\" on row " << c.startRow
                                         << " of " << testing::PrintToString(c.rows);
  }
}

TEST_F(CompletionListTest, SelectByPrefixOnAnEmptyListDoesNothing) {
  auto& p = WithTagRows({});
  p.SelectByPrefix("A");
  EXPECT_EQ(p.GetCurSel(), -1);
}

TEST_F(CompletionListTest, MovingTheSelectionStopsAtBothEnds) {
  auto& p = WithTagRows({"A", "B", "C"});
  p.MoveSelectionUp();
  EXPECT_EQ(p.GetCurSel(), 0);
  p.MoveSelectionDown();
  p.MoveSelectionDown();
  EXPECT_EQ(p.GetCurSel(), 2);
  p.MoveSelectionDown();
  EXPECT_EQ(p.GetCurSel(), 2);
  p.MoveSelectionUp();
  EXPECT_EQ(p.GetCurSel(), 1);
  EXPECT_EQ(p.GetSelectedName(), "B");
}

TEST_F(CompletionListTest, MovingInAnEmptyListSelectsNothing) {
  auto& p = WithTagRows({});
  p.MoveSelectionDown();
  p.MoveSelectionUp();
  EXPECT_EQ(p.GetCurSel(), -1);
}

TEST_F(CompletionListTest, ValueKindsOfASortedParamFile) {
  // Seven lines, numbered 0 to 6, the last one blank; 7 and -1 lie outside and give the plain
  // kind. No fill is needed, as the kind comes from the loaded lines.
  auto& p = Make("", "ALINK\t#\r\nBACKGROUND\t*\r\nHREF\t\r\nTEXT\r\n#\r\n*X\r\n\r\n");
  const std::pair<int, ValueKind> cases[] = {
      {0, VK_COLOR}, {1, VK_FILES}, {2, VK_PLAIN}, {3, VK_PLAIN},
      {4, VK_COLOR},  // no TAB: the first byte is the marker
      {5, VK_FILES}, {6, VK_PLAIN}, {7, VK_PLAIN}, {-1, VK_PLAIN},
  };
  for (const auto& [row, kind] : cases) EXPECT_EQ(p.GetValueKind(row), kind) << "row " << row;
}

TEST_F(CompletionListTest, ValueKindGoesByFileLineNotByRow) {
  auto& p = Make("", "TEXT\t#\r\nBACKGROUND\t*\r\n");
  p.FillAttributes();
  EXPECT_EQ(p.Rows(), (Rows{"BACKGROUND", "TEXT"}));
  EXPECT_EQ(p.GetValueKind(0), VK_COLOR);

  test::TempDir cwd;
  cwd.Write("logo.png", "x");
  // Declared after cwd and so destroyed before it. The file list is read from the process's
  // current directory.
  test::ScopedCurrentDir inCwd(cwd.Path());
  EXPECT_EQ(p.GetValueKind(1), VK_FILES);
  EXPECT_EQ(p.Rows(), Rows{"logo.png"});  // the file list replaced the attributes
}

TEST_F(CompletionListTest, FillFilesListsPlainVisibleFilesSorted) {
  test::TempDir cwd;
  // The mixed case shows that files sort like tags, B.css between a.png and index.html. The dot
  // file, the folder and the link to a folder are left out; a link to a file is kept.
  for (const char* name : {"index.html", "B.css", "a.png", ".hidden", "noext"}) cwd.Write(name, "x");
  std::filesystem::create_directory(cwd.Path() / "images");
  std::filesystem::create_symlink(cwd.Path() / "a.png", cwd.Path() / "link.png");
  std::filesystem::create_symlink(cwd.Path() / "images", cwd.Path() / "dirlink");

  auto& p = Make("", "");
  test::ScopedCurrentDir inCwd(cwd.Path());
  p.FillFiles();
  EXPECT_EQ(p.Rows(), (Rows{"a.png", "B.css", "index.html", "link.png", "noext"}));
  EXPECT_EQ(p.GetCurSel(), 0);
}

TEST_F(CompletionListTest, FillFilesInAnEmptyDirectoryGivesNoRows) {
  test::TempDir cwd;
  // Starts with one row, so the zero count below also shows that a fill clears what was there.
  auto& p = WithTagRows({"A"});
  test::ScopedCurrentDir inCwd(cwd.Path());
  p.FillFiles();
  EXPECT_EQ(p.GetCount(), 0);
  EXPECT_EQ(p.GetCurSel(), -1);
}

TEST_F(CompletionListTest, ShowAtCaretPlacesThePopup18PixelsBelowTheCaret) {
  auto& p = Make("A\r\n", "");
  RecordingWindow window;
  p.SetWindow(&window);
  MemorySurface owner("ab\r\ncd");
  // Index 5 is the "d" of the second line, which keeps the caret away from the start of the text.
  owner.SetSel(5, 5);
  const ScreenPoint caret = owner.GetCaretScreenPos();
  const ScreenPoint below{caret.x, caret.y + 18};

  // Filled before showing on purpose: the zero count at the end then proves that ShowAtCaret
  // empties the list.
  p.FillTags();
  p.ShowAtCaret(owner);
  EXPECT_TRUE(p.IsShown());
  EXPECT_EQ(p.ShownAt(), below);
  EXPECT_EQ(window.shownAt, std::vector<ScreenPoint>{below});
  EXPECT_EQ(p.GetCount(), 0);  // showing empties; a fill follows
}

TEST_F(CompletionListTest, HideEmptiesTheList) {
  auto& p = Make("A\r\nB\r\n", "");
  RecordingWindow window;
  p.SetWindow(&window);
  MemorySurface owner;
  p.ShowAtCaret(owner);
  // The fill has to follow ShowAtCaret, which would otherwise discard the rows.
  p.FillTags();
  ASSERT_EQ(p.GetCount(), 2);
  p.Hide();
  EXPECT_FALSE(p.IsShown());
  EXPECT_EQ(window.hides, 1);
  EXPECT_EQ(p.GetCount(), 0);
  EXPECT_EQ(p.GetCurSel(), -1);
  EXPECT_TRUE(window.rows.empty());
  EXPECT_EQ(window.selected, -1);
}

TEST_F(CompletionListTest, DoubleClickPostsEnterToTheOwner) {
  auto& p = Make("A\r\n", "");
  p.OnDblclkList();  // never shown: no owner, nothing to post to
  MemorySurface owner;
  p.ShowAtCaret(owner);
  p.FillTags();
  p.OnDblclkList();
  // 13 is the carriage return. The double click only posts the key to the surface given to
  // ShowAtCaret, and exactly once.
  EXPECT_EQ(owner.TakePosted(), std::deque<int>{13});
}

TEST_F(CompletionListTest, ClickingARowSelectsIt) {
  auto& p = WithTagRows({"A", "B", "C"});
  p.OnRowClicked(2);
  EXPECT_EQ(p.GetCurSel(), 2);
  // 3 is one past the last row and -1 is below the first; both clicks are ignored and row 2 stays
  // selected.
  p.OnRowClicked(3);
  p.OnRowClicked(-1);
  EXPECT_EQ(p.GetCurSel(), 2);
}

TEST_F(CompletionListTest, TheWindowIsToldRowsOncePerFillAndEverySelection) {
  auto& p = Make("C\r\nA\r\nB\r\n", "");
  RecordingWindow window;
  p.SetWindow(&window);
  // SetWindow already passes on the current rows, so the fill is counted from here and not from
  // zero.
  const int before = window.setRowsCalls;
  p.FillTags();
  EXPECT_EQ(window.setRowsCalls, before + 1);
  EXPECT_EQ(window.rows, (Rows{"A", "B", "C"}));
  EXPECT_EQ(window.selected, 0);
  p.MoveSelectionDown();
  EXPECT_EQ(window.selected, 1);
  p.SelectByPrefix("C");
  EXPECT_EQ(window.selected, 2);
  p.MoveSelectionUp();
  EXPECT_EQ(window.selected, 1);
  p.OnRowClicked(0);
  EXPECT_EQ(window.selected, 0);
}

TEST_F(CompletionListTest, AWindowSetLaterShowsTheCurrentRows) {
  auto& p = WithTagRows({"A", "B"});
  p.MoveSelectionDown();
  RecordingWindow window;
  p.SetWindow(&window);
  EXPECT_EQ(window.rows, (Rows{"A", "B"}));
  EXPECT_EQ(window.selected, 1);
}

}  // namespace
}  // namespace lumbrel
