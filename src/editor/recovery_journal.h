// SPDX-License-Identifier: GPL-3.0-or-later
// The recovery journal of one modified document: what the text was at its
// last save or open (the base), then the edits made since, appended as
// they are made. The base of a document with a file is that file, named by
// its path, size and SHA-256; an untitled document, or one whose file
// changed or went away under it, has a snapshot of its text instead.
//
// Layout, integers little-endian:
//   "LUMBRELJ" magic, u32 version;
//   then records: u32 payload size, u8 kind, payload, u32 CRC-32 of the
//   size, kind and payload. The first record is a base; edits and states
//   follow. A record cut short or damaged ends the journal there: what is
//   before it is whole and checked, what is after it is not read.
//
// Payloads:
//   file base: u64 size, 32 bytes SHA-256, encoding, u8 BOM, path, u64 the
//     size of the text read from it
//   text base: the text
//   insert: u64 position, the bytes
//   delete: u64 position, u64 length
//   state: i64 written at (ms since the epoch), i64 anchor, i64 caret,
//     u8 line-end mode (0 CR LF, 1 LF, 2 as is), u8 BOM, encoding, path, title
// where strings are a u32 size and the bytes. Positions and lengths are in
// the text's bytes as the editor holds it (UTF-8).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/line_ends.h"

namespace lumbrel {

inline constexpr std::uint32_t kJournalVersion = 2;

using Sha256 = std::array<std::uint8_t, 32>;

struct JournalState {
  std::int64_t writtenAtMs = 0;
  std::int64_t anchor = 0;
  std::int64_t caret = 0;
  LineEndMode lineEnds = LineEndMode::CrLf;
  bool bom = false;
  std::string encoding;  // empty: the file's own bytes
  std::string path;      // empty for an untitled document
  std::string title;
  bool operator==(const JournalState&) const = default;
};

struct JournalBase {
  bool isFile = false;
  // A file base: the file as it was read, and how it was read.
  std::string path;
  std::uint64_t size = 0;
  Sha256 sha256{};
  std::string encoding;
  bool bom = false;
  std::uint64_t textSize = 0;  // what reading it gave
  // A text base: the text itself.
  std::string text;
  bool operator==(const JournalBase&) const = default;
};

struct JournalEdit {
  bool insert = false;
  std::uint64_t position = 0;
  std::uint64_t length = 0;  // of a deletion
  std::string text;          // of an insertion
  bool operator==(const JournalEdit&) const = default;
};

// A journal is made of these, each appended to the one before; a base
// record always starts a journal afresh.
std::string JournalStart();
std::string FileBaseRecord(const JournalBase& base);
// A text base is head, text, tail: a writer can put a large text on disk
// from where it is, without a framed copy of it beside.
struct JournalFrame {
  std::string head;
  std::string tail;
};
JournalFrame TextBaseFrame(std::string_view text);
void AppendInsert(std::string& log, std::uint64_t position, std::string_view bytes);
void AppendDelete(std::string& log, std::uint64_t position, std::uint64_t length);
void AppendState(std::string& log, const JournalState& state);

enum class JournalReading {
  Read,          // a base, at least one state, and edits that fit the base
  NotAJournal,   // no magic, or no whole base and state
  OtherVersion,  // written by another version of the program
};

struct DecodedJournal {
  JournalReading reading = JournalReading::NotAJournal;
  std::uint32_t version = 0;
  JournalBase base;
  std::vector<JournalEdit> edits;
  JournalState state;  // the last one
};
// Reads everything up to the last whole record; the edits after the last
// state are kept too (each is a text the user had).
DecodedJournal DecodeJournal(std::string_view bytes);

// Plays the edits onto a text of `length` bytes through `apply`, after
// checking that each falls inside the text as it is then; false, and
// nothing applied, when one does not.
bool ReplayEdits(const std::vector<JournalEdit>& edits, std::uint64_t length,
                 const std::function<void(const JournalEdit&)>& apply);

std::uint32_t Crc32(std::string_view bytes, std::uint32_t crc = 0);

}  // namespace lumbrel
