// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop entry as written by the start-up, read back the way a desktop
// shell reads it: the key file's own escapes first, then the Exec line's
// quoting and field codes. Awkward program paths and file names must come
// out as exactly argv[0] and argv[1]. Where the desktop's own tools are at
// hand they check the entry too: the validator, and a real launch.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/shell_file_types.h"

namespace lumbrel::test {
namespace {

// The value of a string key: \s \n \t \r \\ and no other escape.
std::optional<std::string> UnescapeValue(std::string_view v) {
  std::string out;
  for (size_t i = 0; i < v.size(); ++i) {
    if (v[i] != '\\') {
      out += v[i];
      continue;
    }
    if (++i == v.size()) return std::nullopt;
    switch (v[i]) {
      case 's': out += ' '; break;
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'r': out += '\r'; break;
      case '\\': out += '\\'; break;
      default: return std::nullopt;
    }
  }
  return out;
}

// The Exec arguments with %f replaced by file. Reserved characters must be
// quoted; inside quotes only " ` $ \ are escaped; "%%" is a "%"; a field
// code stands alone, outside quotes.
std::optional<std::vector<std::string>> ExecArguments(std::string_view exec, const std::string& file) {
  constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";
  std::vector<std::string> args;
  size_t i = 0;
  while (i < exec.size()) {
    if (exec[i] == ' ') {
      ++i;
      continue;
    }
    std::string raw;
    bool quoted = false;
    if (exec[i] == '"') {
      quoted = true;
      for (++i;; ++i) {
        if (i == exec.size()) return std::nullopt;
        if (exec[i] == '"') break;
        if (exec[i] == '$' || exec[i] == '`') return std::nullopt;
        if (exec[i] == '\\') {
          if (++i == exec.size() || std::string_view("\"`$\\").find(exec[i]) == std::string_view::npos)
            return std::nullopt;
        }
        raw += exec[i];
      }
      ++i;
      if (i < exec.size() && exec[i] != ' ') return std::nullopt;
    } else {
      for (; i < exec.size() && exec[i] != ' '; ++i) {
        if (kReserved.find(exec[i]) != std::string_view::npos) return std::nullopt;
        raw += exec[i];
      }
    }
    if (!quoted && raw == "%f") {
      args.push_back(file);
      continue;
    }
    std::string arg;
    for (size_t k = 0; k < raw.size(); ++k) {
      if (raw[k] != '%') {
        arg += raw[k];
        continue;
      }
      if (k + 1 == raw.size() || raw[k + 1] != '%') return std::nullopt;
      arg += '%';
      ++k;
    }
    args.push_back(arg);
  }
  return args;
}

class DesktopEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    m_oldData = qgetenv("XDG_DATA_HOME");
    m_oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.filePath("data")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath("config")));
  }
  void TearDown() override {
    qputenv("XDG_DATA_HOME", m_oldData);
    qputenv("XDG_CONFIG_HOME", m_oldConfig);
  }
  QString EntryPath() const { return m_dir.filePath("data/applications/Lumbrel.Document.desktop"); }
  // The Exec value as a shell reads it from the written entry.
  std::optional<std::string> ExecValue() const {
    QFile f(EntryPath());
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    std::optional<std::string> exec;
    for (const QByteArray& line : f.readAll().split('\n')) {
      const qsizetype eq = line.indexOf('=');
      if (eq < 0 || line.left(eq).trimmed() != "Exec") continue;
      if (exec) return std::nullopt;  // a key given twice
      QByteArray value = line.mid(eq + 1);
      while (value.startsWith(' ') || value.startsWith('\t')) value.remove(0, 1);
      exec = UnescapeValue(value.toStdString());
      if (!exec) return std::nullopt;
    }
    return exec;
  }
  // A program at the path that writes its arguments, NUL-separated.
  bool MakeRecorder(const QString& path) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write("#!/bin/sh\nfor a in \"$0\" \"$@\"; do printf '%s\\0' \"$a\"; done > '" +
            QFile::encodeName(Recorded()) + "'\n");
    f.close();
    return f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  QString Recorded() const { return m_dir.filePath("argv.out"); }

  QTemporaryDir m_dir;
  QByteArray m_oldData, m_oldConfig;
};

// Folders of the program's path, below the test's own folder.
const char* const kProgramFolders[] = {
    "my tools",   "100%",         "100%f %u",   "say \"hi\"", "it's", "back\\slash", "a\\s b\\n",
    "$HOME",      "`id`",         "ツール 文書", "semi;colon & pipe|<>", "tab\there", "new\nline",
};
const char* const kFileNames[] = {
    "/tmp/page.html", "/tmp/a b/文書 1.html", "/tmp/100% \"q\" $x `y` \\z.html", "/tmp/new\nline.html",
};

TEST_F(DesktopEntryTest, ExecGivesTheProgramAndTheFileExactly) {
  for (const char* folder : kProgramFolders) {
    const QString program = m_dir.filePath(QString::fromUtf8(folder) + "/lumbrel");
    RegisterShellFileTypes(program);
    const std::optional<std::string> exec = ExecValue();
    ASSERT_TRUE(exec) << "no readable Exec for " << folder;
    for (const char* file : kFileNames) {
      const auto args = ExecArguments(*exec, file);
      ASSERT_TRUE(args) << "Exec does not parse: " << *exec;
      EXPECT_EQ(*args, (std::vector<std::string>{program.toStdString(), file})) << *exec;
    }
  }
}

TEST_F(DesktopEntryTest, TheDesktopsValidatorAcceptsTheEntry) {
  const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
  if (validator.isEmpty()) GTEST_SKIP() << "desktop-file-validate is not installed";
  for (const char* folder : kProgramFolders) {
    RegisterShellFileTypes(m_dir.filePath(QString::fromUtf8(folder) + "/lumbrel"));
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(validator, {EntryPath()});
    ASSERT_TRUE(p.waitForFinished(10000));
    const QByteArray said = p.readAll();
    EXPECT_EQ(p.exitCode(), 0) << folder << ": " << said.constData();
    // Hints are advice about menus; errors and warnings are faults.
    EXPECT_FALSE(said.contains("error:") || said.contains("warning:")) << folder << ": " << said.constData();
  }
}

TEST_F(DesktopEntryTest, ALaunchThroughTheDesktopRunsTheProgramOnTheFile) {
  const QString gio = QStandardPaths::findExecutable("gio");
  if (gio.isEmpty()) GTEST_SKIP() << "gio is not installed";
  for (const char* folder : kProgramFolders) {
    // That launcher looks for the program before it undoes "%%", so it
    // refuses such an entry whatever its quoting.
    if (std::string_view(folder).find('%') != std::string_view::npos) continue;
    const QString program = m_dir.filePath(QString::fromUtf8(folder) + "/lumbrel");
    ASSERT_TRUE(MakeRecorder(program)) << folder;
    RegisterShellFileTypes(program);
    for (const char* file : kFileNames) {
      QFile::remove(Recorded());
      QProcess p;
      p.setProcessChannelMode(QProcess::MergedChannels);
      p.start(gio, {"launch", EntryPath(), QString::fromUtf8(file)});
      ASSERT_TRUE(p.waitForFinished(10000));
      ASSERT_EQ(p.exitCode(), 0) << folder << ": " << p.readAll().constData();
      ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(Recorded()).size() > 0; }, 5000)) << folder;
      QTest::qWait(50);
      QFile out(Recorded());
      ASSERT_TRUE(out.open(QIODevice::ReadOnly));
      const QByteArray expected = QFile::encodeName(program) + '\0' + QByteArray(file) + '\0';
      EXPECT_EQ(out.readAll(), expected) << folder << " with " << file;
    }
  }
}

}  // namespace
}  // namespace lumbrel::test
