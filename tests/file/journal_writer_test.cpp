// SPDX-License-Identifier: GPL-3.0-or-later
// The journal writer against the disk: a start on a file checks that the
// file is still what was read, an append checks it stays so, and after a
// failed write nothing is appended until the journal starts again.
#include "file/journal_writer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "file/file_digest.h"
#include "support/temp_dir.h"

namespace lumbrel {
namespace {

using Outcome = CJournalWriter::Outcome;

std::string Read(const std::string& path) { return test::ReadFileBytes(path); }

std::string Edits(const char* typed, std::uint64_t at) {
  std::string log;
  AppendInsert(log, at, typed);
  JournalState s;
  s.encoding = "UTF-8";
  AppendState(log, s);
  return log;
}

TEST(JournalWriter, EditsGoOnlyOntoTheFileTheyWereMadeOn) {
  test::TempDir dir;
  const std::string file = dir.Prefix() + "page.html", journal = dir.Prefix() + "a.journal";
  dir.Write("page.html", "<P>a</P>\r\n");
  std::vector<Outcome> told;
  CJournalWriter writer([&](const std::string&, Outcome o, int) { told.push_back(o); });
  const CJournalWriter::FileBase base{file, FileStamp::Of(file), "UTF-8", false, 10};
  writer.Prepare(base);
  writer.StartOnFile(journal, base, Edits("b", 10));
  writer.Flush();
  writer.Append(journal, Edits("c", 11), std::make_shared<CJournalWriter::FileBase>(base));
  writer.Flush();
  ASSERT_EQ(told, (std::vector{Outcome::Written, Outcome::Written}));
  DecodedJournal j = DecodeJournal(Read(journal));
  ASSERT_EQ(j.reading, JournalReading::Read);
  EXPECT_TRUE(j.base.isFile);
  EXPECT_EQ(j.base.sha256, DigestBytes("<P>a</P>\r\n"));
  EXPECT_EQ(j.base.textSize, 10u);
  ASSERT_EQ(j.edits.size(), 2u);
  EXPECT_EQ(j.edits[1].text, "c");

  // Rewritten under the document: neither appended to nor started on.
  dir.Write("page.html", "<P>other</P>\r\n");
  told.clear();
  writer.Append(journal, Edits("d", 12), std::make_shared<CJournalWriter::FileBase>(base));
  writer.Flush();
  writer.StartOnFile(dir.Prefix() + "b.journal", base, Edits("d", 12));
  writer.Flush();
  EXPECT_EQ(told, (std::vector{Outcome::BaseGone, Outcome::BaseGone}));
  EXPECT_EQ(DecodeJournal(Read(journal)).edits.size(), 2u) << "the journal as it was";
  EXPECT_FALSE(std::filesystem::exists(dir.Prefix() + "b.journal"));
}

TEST(JournalWriter, AfterAFailedWriteNothingIsAppendedUntilItStartsAgain) {
  test::TempDir dir;
  const std::string journal = dir.Prefix() + "a.journal";
  std::vector<Outcome> told;
  CJournalWriter writer([&](const std::string&, Outcome o, int) { told.push_back(o); });
  // An append to a journal that is not there fails, and then so does one
  // to the journal made meanwhile: it would follow a torn record.
  writer.Append(journal, Edits("x", 0));
  writer.Flush();
  dir.Write("a.journal", "");
  writer.Append(journal, Edits("y", 0));
  writer.Flush();
  EXPECT_EQ(Read(journal), "");
  auto text = std::make_shared<const std::string>("abc");
  writer.StartOnText(journal, text, Edits("d", 3));
  writer.Flush();
  writer.Append(journal, Edits("e", 4));
  writer.Flush();
  EXPECT_EQ(told, (std::vector{Outcome::Failed, Outcome::Failed, Outcome::Written, Outcome::Written}));
  DecodedJournal j = DecodeJournal(Read(journal));
  ASSERT_EQ(j.reading, JournalReading::Read);
  EXPECT_EQ(j.base.text, "abc");
  EXPECT_EQ(j.edits.size(), 2u);
  EXPECT_FALSE(std::filesystem::exists(journal + ".tmp"));

  // A start that cannot be written leaves the journal before it.
  std::filesystem::create_directory(journal + ".tmp");
  std::filesystem::create_directory(journal + ".tmp/x");
  told.clear();
  writer.StartOnText(journal, std::make_shared<const std::string>("zzz"), Edits("q", 3));
  writer.Flush();
  EXPECT_EQ(told, (std::vector{Outcome::Failed}));
  EXPECT_EQ(DecodeJournal(Read(journal)).base.text, "abc");
}

}  // namespace
}  // namespace lumbrel
