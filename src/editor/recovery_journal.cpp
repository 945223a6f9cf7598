// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/recovery_journal.h"

#include <array>
#include <cstring>

namespace lumbrel {

namespace {

constexpr std::string_view kMagic = "LUMBRELJ";
constexpr std::uint32_t kVersion = 1;
constexpr std::size_t kHeaderSize = 8 + 4 + 8;
constexpr std::size_t kTrailerSize = 4;

// Slicing by eight: a 10 MB text is checked in a few milliseconds.
using CrcTables = std::array<std::array<std::uint32_t, 256>, 8>;

CrcTables MakeTables() {
  CrcTables t{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[0][i] = c;
  }
  for (std::uint32_t i = 0; i < 256; ++i)
    for (std::size_t s = 1; s < 8; ++s) t[s][i] = (t[s - 1][i] >> 8) ^ t[0][t[s - 1][i] & 0xFF];
  return t;
}

const CrcTables& Tables() {
  static const CrcTables tables = MakeTables();
  return tables;
}

void PutU32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void PutU64(std::string& out, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Reads fields in order; any read past the end marks the whole as bad.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : m_bytes(bytes) {}
  std::uint64_t U(int size) {
    if (m_bytes.size() - m_at < static_cast<std::size_t>(size)) {
      m_bad = true;
      return 0;
    }
    std::uint64_t v = 0;
    for (int i = 0; i < size; ++i) v |= std::uint64_t{static_cast<unsigned char>(m_bytes[m_at + i])} << (8 * i);
    m_at += static_cast<std::size_t>(size);
    return v;
  }
  std::string Bytes(std::uint64_t size) {
    if (m_bytes.size() - m_at < size) {
      m_bad = true;
      return {};
    }
    std::string s(m_bytes.substr(m_at, static_cast<std::size_t>(size)));
    m_at += static_cast<std::size_t>(size);
    return s;
  }
  bool Whole() const { return !m_bad && m_at == m_bytes.size(); }

 private:
  std::string_view m_bytes;
  std::size_t m_at = 0;
  bool m_bad = false;
};

}  // namespace

std::uint32_t Crc32(std::string_view bytes, std::uint32_t crc) {
  const CrcTables& t = Tables();
  crc = ~crc;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t n = bytes.size();
  while (n >= 8) {
    std::uint32_t lo = 0, hi = 0;
    std::memcpy(&lo, p, 4);
    std::memcpy(&hi, p + 4, 4);
    lo ^= crc;  // little-endian machines only, as everywhere here
    crc = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^
          t[3][hi & 0xFF] ^ t[2][(hi >> 8) & 0xFF] ^ t[1][(hi >> 16) & 0xFF] ^ t[0][hi >> 24];
    p += 8;
    n -= 8;
  }
  while (n--) crc = t[0][(crc ^ *p++) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

JournalFrame FrameJournal(const JournalEntry& fields, std::string_view text) {
  const std::uint64_t body = 8 + 8 + 8 + 4 + fields.path.size() + 4 + fields.title.size() + 8 + text.size();
  JournalFrame f;
  std::string& out = f.head;
  out += kMagic;
  PutU32(out, kVersion);
  PutU64(out, body);
  PutU64(out, static_cast<std::uint64_t>(fields.writtenAtMs));
  PutU64(out, static_cast<std::uint64_t>(fields.anchor));
  PutU64(out, static_cast<std::uint64_t>(fields.caret));
  PutU32(out, static_cast<std::uint32_t>(fields.path.size()));
  out += fields.path;
  PutU32(out, static_cast<std::uint32_t>(fields.title.size()));
  out += fields.title;
  PutU64(out, text.size());
  PutU32(f.tail, Crc32(text, Crc32(f.head)));
  return f;
}

std::string EncodeJournal(const JournalEntry& fields, std::string_view text) {
  const JournalFrame f = FrameJournal(fields, text);
  std::string out;
  out.reserve(f.head.size() + text.size() + f.tail.size());
  out += f.head;
  out += text;
  out += f.tail;
  return out;
}

std::string EncodeJournal(const JournalEntry& entry) { return EncodeJournal(entry, entry.text); }

std::optional<JournalEntry> DecodeJournal(std::string_view bytes) {
  if (bytes.size() < kHeaderSize + kTrailerSize || bytes.substr(0, kMagic.size()) != kMagic) return std::nullopt;
  const std::string_view checked = bytes.substr(0, bytes.size() - kTrailerSize);
  Reader trailer(bytes.substr(checked.size()));
  if (trailer.U(4) != Crc32(checked)) return std::nullopt;

  Reader r(checked.substr(kMagic.size()));
  if (r.U(4) != kVersion) return std::nullopt;
  if (r.U(8) != checked.size() - kHeaderSize) return std::nullopt;
  JournalEntry e;
  e.writtenAtMs = static_cast<std::int64_t>(r.U(8));
  e.anchor = static_cast<std::int64_t>(r.U(8));
  e.caret = static_cast<std::int64_t>(r.U(8));
  e.path = r.Bytes(r.U(4));
  e.title = r.Bytes(r.U(4));
  e.text = r.Bytes(r.U(8));
  if (!r.Whole()) return std::nullopt;
  return e;
}

}  // namespace lumbrel
