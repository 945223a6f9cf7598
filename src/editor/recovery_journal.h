// SPDX-License-Identifier: GPL-3.0-or-later
// The recovery journal of one modified document: what is needed to bring
// its unsaved text back after a crash. The encoding is self-checking: a
// journal cut short or damaged anywhere decodes to nothing, never to a
// wrong text.
//
// Layout, integers little-endian:
//   "LUMBRELJ" magic, u32 version,
//   u64 body size, then the body:
//     i64 written at (milliseconds since the epoch), i64 selection anchor,
//     i64 caret, u32 path size, path (UTF-8, empty for an untitled
//     document), u32 title size, title, u64 text size, text;
//   u32 CRC-32 of everything before it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lumbrel {

struct JournalEntry {
  std::int64_t writtenAtMs = 0;
  std::int64_t anchor = 0;
  std::int64_t caret = 0;
  std::string path;
  std::string title;
  std::string text;
  bool operator==(const JournalEntry&) const = default;
};

// A journal is head, text, tail: a writer can put a large text on disk
// from where it is, without a framed copy of it beside.
struct JournalFrame {
  std::string head;
  std::string tail;
};
JournalFrame FrameJournal(const JournalEntry& fields, std::string_view text);

// The bytes of a journal; text is passed apart so a caller can hand over a
// view of a large text without copying it into the entry.
std::string EncodeJournal(const JournalEntry& fields, std::string_view text);
std::string EncodeJournal(const JournalEntry& entry);
// nullopt for anything but a whole, undamaged journal.
std::optional<JournalEntry> DecodeJournal(std::string_view bytes);

std::uint32_t Crc32(std::string_view bytes, std::uint32_t crc = 0);

}  // namespace lumbrel
