// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/recovery_journal.h"

#include <gtest/gtest.h>
#include <random>

namespace lumbrel {
namespace {

// Builds journals in memory, decodes them and compares the result with texts edited alongside. A
// journal is a start, a base (a whole text or a reference to a file), then edit and state records
// in the order they happened; decoding gives the base, the edits and the last state. Replayed
// applies those edits to a base text through the callback of ReplayEdits, which is given just the
// starting size. TypedJournal supplies the sample that the cut and bit-flip tests damage at each
// position in turn.
std::string Replayed(const DecodedJournal& j, std::string text) {
  const bool fits = ReplayEdits(j.edits, text.size(), [&](const JournalEdit& e) {
    if (e.insert) text.insert(e.position, e.text);
    else text.erase(e.position, e.length);
  });
  EXPECT_TRUE(fits);
  return text;
}

// Time, anchor and caret all follow from the one argument, so states made with different carets
// are told apart when compared.
JournalState State(std::int64_t caret, std::string encoding = "UTF-8") {
  JournalState s;
  s.writtenAtMs = 1790000000123 + caret;
  s.anchor = caret / 2;
  s.caret = caret;
  s.encoding = std::move(encoding);
  s.path = "/home/u/文書 ﾌｧｲﾙ.html";
  s.title = "文書 ﾌｧｲﾙ.html";
  return s;
}

// The frame holds what goes before and after the text, not the text itself, so the three parts are
// joined in this order.
std::string TextBase(std::string_view text) {
  const JournalFrame f = TextBaseFrame(text);
  return JournalStart() + f.head + std::string(text) + f.tail;
}

// A journal on a text with typing, deletions and states between, and what
// the text was after each whole record: the journal cut after `ends[i]`
// bytes must read back as `texts[i]`.
struct Typed {
  std::string bytes;
  std::vector<std::size_t> ends;
  std::vector<std::string> texts;
  std::vector<JournalState> states;
  // Where the base record ends and the first edit begins; damage before this point leaves nothing
  // to replay onto.
  std::size_t baseEnd = 0;
};

// Writes six edits, with a state after edits 0, 2 and 4, so there are nine records after the base.
// The same edits are made to a plain string, which gives the expected text at each record's end.
Typed TypedJournal() {
  Typed t;
  std::string text = "<HTML>\r\n<BODY>\r\n日本語&amp;\t</BODY>\r\n";
  t.bytes = TextBase(text);
  t.baseEnd = t.bytes.size();
  // The length is given because the bytes include a NUL, at which the constructor would otherwise
  // stop.
  std::string binary("a\0\xff\r\n", 5);
  const struct {
    bool insert;
    std::size_t pos;
    std::string bytes;
    std::size_t length;
  } edits[] = {{true, 16, "<P>", 0}, {true, 19, "あ", 0}, {false, 19, "", 3}, {true, 0, binary, 0},
               {false, 0, "", 1},    {true, 40, "x", 0}};
  JournalState last;
  for (std::size_t i = 0; i < std::size(edits); ++i) {
    const auto& e = edits[i];
    if (e.insert) {
      AppendInsert(t.bytes, e.pos, e.bytes);
      text.insert(e.pos, e.bytes);
    } else {
      AppendDelete(t.bytes, e.pos, e.length);
      text.erase(e.pos, e.length);
    }
    t.ends.push_back(t.bytes.size());
    t.texts.push_back(text);
    // An edit record repeats the newest state before it, or a default one if none was written yet.
    // A journal whose last record is an edit thus has a newer text than its state.
    t.states.push_back(last);
    if (i % 2 == 0) {
      last = State(static_cast<std::int64_t>(i), i == 4 ? "Shift_JIS" : "UTF-8");
      last.lineEnds = i == 2 ? LineEndMode::Lf : i == 4 ? LineEndMode::AsIs : LineEndMode::CrLf;
      last.bom = i == 0;
      AppendState(t.bytes, last);
      t.ends.push_back(t.bytes.size());
      t.texts.push_back(text);
      t.states.push_back(last);
    }
  }
  return t;
}

// The text base of the typed journal.
std::string Base(const DecodedJournal& j) { return j.base.text; }

TEST(RecoveryJournal, ReadsBackBasesEditsAndStates) {
  const Typed t = TypedJournal();
  const DecodedJournal j = DecodeJournal(t.bytes);
  ASSERT_EQ(j.reading, JournalReading::Read);
  EXPECT_EQ(Replayed(j, Base(j)), t.texts.back());
  EXPECT_EQ(j.state, t.states.back());
  EXPECT_EQ(j.state.encoding, "Shift_JIS");

  // A file base carries what the file was and how it was read.
  JournalBase file;
  file.isFile = true;
  // The line break shows that a path is not stored as a line of text.
  file.path = "/tmp/a\nb.html";
  file.size = 123456789;
  for (std::size_t i = 0; i < file.sha256.size(); ++i) file.sha256[i] = static_cast<std::uint8_t>(i * 7);
  file.encoding = "EUC-JP";
  file.bom = false;
  // Two more than the file's size, since a loaded text can outgrow its file, for instance by
  // gaining a final CR LF.
  file.textSize = 123456791;
  std::string bytes = JournalStart() + FileBaseRecord(file);
  AppendInsert(bytes, 3, "abc");
  JournalState s = State(9, "EUC-JP");
  s.lineEnds = LineEndMode::Lf;
  AppendState(bytes, s);
  const DecodedJournal f = DecodeJournal(bytes);
  ASSERT_EQ(f.reading, JournalReading::Read);
  EXPECT_EQ(f.base, file);
  ASSERT_EQ(f.edits.size(), 1u);
  // An insert reads back with length 0, the size of its text being known from the text itself.
  EXPECT_EQ(f.edits[0], (JournalEdit{true, 3, 0, "abc"}));
  EXPECT_EQ(f.state, s);

  // A large snapshot of every byte value.
  std::mt19937 rng(7);
  // 3 MiB of bytes from a fixed seed, so each run tests the same data.
  std::string large(3 << 20, '\0');
  for (char& c : large) c = static_cast<char>(rng());
  std::string big = TextBase(large);
  // A base with no state after it does not count as a journal to read.
  AppendState(big, State(1));
  const DecodedJournal b = DecodeJournal(big);
  ASSERT_EQ(b.reading, JournalReading::Read);
  // Compared as a bool, so that a failure does not print both large strings.
  EXPECT_TRUE(b.base.text == large);
}

TEST(RecoveryJournal, ACutJournalReadsUpToItsLastWholeRecord) {
  const Typed t = TypedJournal();
  // Runs from no bytes at all up to and including the whole journal.
  for (std::size_t n = 0; n <= t.bytes.size(); ++n) {
    const DecodedJournal j = DecodeJournal(std::string_view(t.bytes).substr(0, n));
    // The last whole record before the cut.
    std::size_t whole = 0;
    while (whole < t.ends.size() && t.ends[whole] <= n) ++whole;
    // The first record after the base is an edit and the second is the first state, so two whole
    // records are the least that can be offered.
    if (whole < 2) {  // no state yet: nothing to offer
      EXPECT_NE(j.reading, JournalReading::Read) << "cut to " << n;
      continue;
    }
    ASSERT_EQ(j.reading, JournalReading::Read) << "cut to " << n;
    // Edits after the newest state still count: a cut just after the third record gives the text
    // after two edits and the state written after the first.
    EXPECT_EQ(Replayed(j, Base(j)), t.texts[whole - 1]) << "cut to " << n;
    EXPECT_EQ(j.state, t.states[whole - 1]) << "cut to " << n;
  }
}

// A damaged record also hides the intact ones behind it, because edits depend on those before
// them. The expected result is the same as if the journal had been cut at the flipped byte's
// record.
TEST(RecoveryJournal, AFlippedBitEndsTheJournalBeforeItsRecord) {
  const Typed t = TypedJournal();
  for (std::size_t at = 0; at < t.bytes.size(); ++at)
    for (int bit = 0; bit < 8; ++bit) {
      std::string bad = t.bytes;
      bad[at] = static_cast<char>(bad[at] ^ (1 << bit));
      const DecodedJournal j = DecodeJournal(bad);
      std::size_t whole = 0;
      while (whole < t.ends.size() && t.ends[whole] <= at) ++whole;
      if (at < t.baseEnd || whole < 2) {
        EXPECT_NE(j.reading, JournalReading::Read) << "byte " << at << " bit " << bit;
        continue;
      }
      ASSERT_EQ(j.reading, JournalReading::Read) << "byte " << at << " bit " << bit;
      EXPECT_EQ(Replayed(j, Base(j)), t.texts[whole - 1]) << "byte " << at << " bit " << bit;
      EXPECT_EQ(j.state, t.states[whole - 1]) << "byte " << at << " bit " << bit;
    }
}

TEST(RecoveryJournal, OtherVersionsAndStrangersAreToldApart) {
  const Typed t = TypedJournal();
  // Overwrites the four bytes after the 8-byte magic with the version, lowest byte first.
  const auto withVersion = [&](std::uint32_t v) {
    std::string b = t.bytes;
    for (int i = 0; i < 4; ++i) b[8 + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return b;
  };
  // The first version held one whole text, checked as one.
  std::string first = "LUMBRELJ";
  // Appends the lowest n bytes of v, lowest byte first.
  const auto put = [&](std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i) first.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  put(1, 4);
  // The length of what follows, without the checksum: three 8-byte numbers, then path, title and
  // text each behind its own length, 51 bytes in all.
  put(8 + 8 + 8 + 4 + 7 + 4 + 1 + 8 + 3, 8);
  // The third number reads back as the caret.
  put(1000, 8), put(1, 8), put(2, 8);
  put(7, 4), first += "/p.html";
  put(1, 4), first += "p";
  put(3, 8), first += "abc";
  // Covers everything from the magic on. With a single checksum at the end, losing one byte loses
  // the whole journal, unlike the record-by-record form.
  put(Crc32(first), 4);

  const struct {
    const char* name;
    std::string bytes;
    JournalReading reading;
  } cases[] = {
      {"this version", t.bytes, JournalReading::Read},
      {"a newer version", withVersion(3), JournalReading::OtherVersion},
      {"a far version", withVersion(0xFFFFFFFF), JournalReading::OtherVersion},
      {"version 0", withVersion(0), JournalReading::OtherVersion},
      {"the first version", first, JournalReading::Read},
      {"the first version torn", first.substr(0, first.size() - 1), JournalReading::NotAJournal},
      {"empty", "", JournalReading::NotAJournal},
      {"no magic", "LUMBRELX" + t.bytes.substr(8), JournalReading::NotAJournal},
      {"zeros", std::string(t.bytes.size(), '\0'), JournalReading::NotAJournal},
      {"only the start", JournalStart(), JournalReading::NotAJournal},
      {"a base but no state", TextBase("abc"), JournalReading::NotAJournal},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeJournal(c.bytes).reading, c.reading) << c.name;
  const DecodedJournal old = DecodeJournal(first);
  EXPECT_EQ(old.base.text, "abc");
  EXPECT_EQ(old.state.path, "/p.html");
  EXPECT_EQ(old.state.caret, 2);
}

// Each edit is measured against the size left by the ones before it. Inserting "xy" into five
// bytes makes seven, so deleting one byte at 6 fits; after inserting one byte there are six, so
// deleting seven does not.
TEST(RecoveryJournal, EditsThatDoNotFitTheTextAreNotReplayed) {
  const struct {
    const char* name;
    std::vector<JournalEdit> edits;
    bool fits;
  } cases[] = {
      {"insert at the end", {{true, 5, 0, "x"}}, true},
      {"insert past the end", {{true, 6, 0, "x"}}, false},
      {"delete to the end", {{false, 2, 3, ""}}, true},
      {"delete past the end", {{false, 2, 4, ""}}, false},
      {"fits only after the insert before it", {{true, 5, 0, "xy"}, {false, 6, 1, ""}}, true},
      {"the second one does not", {{true, 0, 0, "x"}, {false, 0, 7, ""}}, false},
  };
  for (const auto& c : cases) {
    std::string text = "abcde";
    int applied = 0;
    EXPECT_EQ(ReplayEdits(c.edits, text.size(), [&](const JournalEdit&) { ++applied; }), c.fits) << c.name;
    // The edits are checked as a whole before the first is applied: in the last row the insert
    // would fit by itself, yet nothing is applied.
    EXPECT_EQ(applied, c.fits ? static_cast<int>(c.edits.size()) : 0) << c.name;
  }
}

TEST(RecoveryJournal, ChecksumIsTheStandardCrc32) {
  // The well-known check value for CRC-32.
  EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
  EXPECT_EQ(Crc32(""), 0u);
  // Fed in pieces of every alignment, the same as at once.
  const std::string text = "The quick brown fox jumps over the lazy dog, twice over: 0123456789";
  // The second argument is the checksum so far, which lets a long text be fed in parts. A split at
  // 0 passes on the checksum of nothing, which is 0.
  for (std::size_t split = 0; split <= text.size(); ++split)
    EXPECT_EQ(Crc32(text.substr(split), Crc32(text.substr(0, split))), Crc32(text)) << split;
  EXPECT_EQ(Crc32("The quick brown fox jumps over the lazy dog"), 0x414FA339u);
}

}  // namespace
}  // namespace lumbrel
