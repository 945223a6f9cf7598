// SPDX-License-Identifier: GPL-3.0-or-later
#include "res/shell_registration.h"

#include <gtest/gtest.h>

namespace lumbrel {
namespace {

// Checks the texts that make Lumbrel known to the desktop as a program for HTML files.
// QuoteExecArgument gives a path the form an Exec line needs, DesktopEntry and
// InstalledDesktopEntry build two variants of the entry, and AddMimeAssociation edits the text of
// an associations list. All of them take and return text, which the tests compare or search.
TEST(ShellRegistration, ExecArgumentQuoting) {
  struct Case {
    std::string_view path, exec;
  };
  // Exec values as they stand in the file: quoted, with the quoting escapes
  // and then the value's own backslash escape.
  const Case cases[] = {
      {"/usr/bin/lumbrel", R"("/usr/bin/lumbrel")"},
      {"/opt/my apps/lumbrel", R"("/opt/my apps/lumbrel")"},
      {"/a$HOME/b", R"("/a\\$HOME/b")"},
      {"/a\"b", R"("/a\\"b")"},
      {"/a`id`", R"("/a\\`id\\`")"},
      {"/a\\b", R"("/a\\\\b")"},
      {"/100%/x", R"("/100%%/x")"},
      {"/a\nb", R"("/a\nb")"},
      {"/ディレクトリ/lumbrel", R"("/ディレクトリ/lumbrel")"},
  };
  // Two escapes add up: "$" becomes "\$" by quoting and then "\\$" because the value's own
  // backslash is doubled. "%" is doubled since a single one starts a field code such as %f.
  for (const Case& c : cases) EXPECT_EQ(QuoteExecArgument(c.path), c.exec) << c.path;
}

TEST(ShellRegistration, DesktopEntryOpensFilesInTheProgram) {
  struct Case {
    const char* name;
    std::string entry;
    const char* icon;
    bool inMenus;
  };
  const Case cases[] = {
      {"handler", DesktopEntry("/opt/l b/lumbrel"), "Lumbrel.Document", false},
      {"installed", InstalledDesktopEntry("/opt/l b/lumbrel"), "lumbrel", true},
  };
  for (const Case& c : cases) {
    const std::string& e = c.entry;
    EXPECT_TRUE(e.starts_with("[Desktop Entry]\n")) << c.name;
    // The searched text starts and ends with a newline, so the key must fill a whole line. The
    // space in the path stays as it is inside the quotes.
    EXPECT_NE(e.find("\nExec=\"/opt/l b/lumbrel\" %f\n"), std::string::npos) << c.name;
    EXPECT_NE(e.find("\nMimeType=text/html;\n"), std::string::npos) << c.name;
    EXPECT_NE(e.find("\nGenericName=HTML Document\n"), std::string::npos) << c.name;
    EXPECT_NE(e.find("\nIcon=" + std::string(c.icon) + "\n"), std::string::npos) << c.name;
    // The two entries differ in visibility: the handler must carry NoDisplay=true and the
    // installed one must not.
    EXPECT_EQ(e.find("NoDisplay=true") == std::string::npos, c.inMenus) << c.name;
  }
  EXPECT_EQ(DesktopFileId(), "Lumbrel.Document.desktop");
  EXPECT_NE(std::string(kInstalledDesktopFileId), DesktopFileId()) << "the handler entry would hide the menu entry";
}

TEST(ShellRegistration, AddedAssociationNeverTouchesTheDefault) {
  struct Case {
    std::string_view name, before, after;
  };
  // Names are compared whole between semicolons, so "xL.desktop" does not count as "L.desktop". A
  // name already listed is not added twice, and one under Removed Associations leaves the text
  // unchanged.
  const Case cases[] = {
      {"empty file", "", "[Added Associations]\ntext/html=L.desktop;\n"},
      {"defaults only", "[Default Applications]\ntext/html=firefox.desktop;\n",
       "[Default Applications]\ntext/html=firefox.desktop;\n\n[Added Associations]\ntext/html=L.desktop;\n"},
      {"other handlers kept", "[Added Associations]\ntext/html=a.desktop;b.desktop;\n",
       "[Added Associations]\ntext/html=a.desktop;b.desktop;L.desktop;\n"},
      {"list without final semicolon", "[Added Associations]\ntext/html=a.desktop\n",
       "[Added Associations]\ntext/html=a.desktop;L.desktop;\n"},
      {"already there", "[Added Associations]\ntext/html=a.desktop;L.desktop;\n",
       "[Added Associations]\ntext/html=a.desktop;L.desktop;\n"},
      {"other types in the group",
       "[Added Associations]\nimage/png=v.desktop;\n\n[Default Applications]\ntext/html=f.desktop;\n",
       "[Added Associations]\nimage/png=v.desktop;\ntext/html=L.desktop;\n\n[Default Applications]\n"
       "text/html=f.desktop;\n"},
      {"removed by the user", "[Removed Associations]\ntext/html=L.desktop;\n",
       "[Removed Associations]\ntext/html=L.desktop;\n"},
      {"a similar name is not ours", "[Added Associations]\ntext/html=xL.desktop;\n",
       "[Added Associations]\ntext/html=xL.desktop;L.desktop;\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AddMimeAssociation(c.before, "text/html", "L.desktop"), c.after) << c.name;
}

}  // namespace
}  // namespace lumbrel
