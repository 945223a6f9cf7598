// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/recovery_journal.h"

#include <cstring>

namespace lumbrel {

namespace {

// Writes and reads a journal of one text: a magic and a version, then a base record followed by
// inserts, deletes and states. A record is its payload size, kind, payload and a CRC-32 over all
// three, with integers little-endian. DecodeJournal takes records in order up to the first that is
// cut short or breaks a rule, keeps the edits before it, and reports Read only if it met both a
// base and a state. ReplayEdits then checks the edits against the base's length and hands them on
// in order.
constexpr std::string_view kMagic = "LUMBRELJ";
constexpr std::size_t kStartSize = 8 + 4;

// These numbers are stored in journals, so changing one would make existing records read as
// another kind.
enum Kind : std::uint8_t { kFileBase = 1, kTextBase = 2, kInsert = 3, kDelete = 4, kState = 5 };

// Slicing by eight: a 10 MB text is checked in a few milliseconds.
using CrcTables = std::array<std::array<std::uint32_t, 256>, 8>;

// t[0] is the usual table for one byte, and t[s][i] is the effect of byte i with s zero bytes
// after it, which lets Crc32 look up eight bytes independently.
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
void PutString(std::string& out, std::string_view s) {
  PutU32(out, static_cast<std::uint32_t>(s.size()));
  out += s;
}

// Size and kind first, the checksum last; `more` ends the payload and may
// be written from where it lies.
JournalFrame Frame(Kind kind, std::string_view payload, std::string_view more = {}) {
  JournalFrame f;
  // The size covers the payload alone; the kind byte and the checksum are not in it.
  PutU32(f.head, static_cast<std::uint32_t>(payload.size() + more.size()));
  f.head.push_back(static_cast<char>(kind));
  f.head += payload;
  // Goes on from the checksum of the head, so `more` is covered without being copied next to it.
  PutU32(f.tail, Crc32(more, Crc32(f.head)));
  return f;
}

void AppendRecord(std::string& log, Kind kind, std::string_view payload) {
  const JournalFrame f = Frame(kind, payload);
  log += f.head;
  log += f.tail;
}

// Reads fields in order; any read past the end marks the whole as bad.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : m_bytes(bytes) {}
  std::uint64_t U(int size) {
    // m_at never passes the end, so the subtraction cannot wrap. A failed read returns 0 and stays
    // put, which lets callers read all fields and check once at the end.
    if (m_bytes.size() - m_at < static_cast<std::size_t>(size)) {
      m_bad = true;
      return 0;
    }
    std::uint64_t v = 0;
    for (int i = 0; i < size; ++i) v |= std::uint64_t{static_cast<unsigned char>(m_bytes[m_at + i])} << (8 * i);
    m_at += static_cast<std::size_t>(size);
    return v;
  }
  std::string_view View(std::uint64_t size) {
    // Compared with what is left rather than added to m_at, so a huge size from damaged bytes
    // cannot overflow.
    if (m_bytes.size() - m_at < size) {
      m_bad = true;
      return {};
    }
    std::string_view s = m_bytes.substr(m_at, static_cast<std::size_t>(size));
    m_at += static_cast<std::size_t>(size);
    return s;
  }
  std::string String() { return std::string(View(U(4))); }
  std::string_view Rest() { return View(m_bytes.size() - m_at); }
  // Bytes left over count as damage too, not only missing ones.
  bool Whole() const { return !m_bad && m_at == m_bytes.size(); }
  bool Bad() const { return m_bad; }

 private:
  std::string_view m_bytes;
  std::size_t m_at = 0;
  bool m_bad = false;
};

// Reads the fields in the order AppendState writes them; the two must change together.
std::optional<JournalState> ReadState(std::string_view payload) {
  Reader r(payload);
  JournalState s;
  s.writtenAtMs = static_cast<std::int64_t>(r.U(8));
  s.anchor = static_cast<std::int64_t>(r.U(8));
  s.caret = static_cast<std::int64_t>(r.U(8));
  const std::uint64_t ends = r.U(1);
  s.bom = r.U(1) != 0;
  s.encoding = r.String();
  s.path = r.String();
  s.title = r.String();
  if (!r.Whole() || ends > 2) return std::nullopt;
  s.lineEnds = ends == 0 ? LineEndMode::CrLf : ends == 1 ? LineEndMode::Lf : LineEndMode::AsIs;
  return s;
}

// The first version: one whole text and its state, checked as one.
DecodedJournal DecodeFirstVersion(std::string_view bytes) {
  DecodedJournal d;
  d.version = 1;
  // The header is magic, version and a 64-bit payload size; the trailer is the checksum of
  // everything before it.
  constexpr std::size_t kHeader = 8 + 4 + 8, kTrailer = 4;
  if (bytes.size() < kHeader + kTrailer) return d;
  const std::string_view checked = bytes.substr(0, bytes.size() - kTrailer);
  if (Reader(bytes.substr(checked.size())).U(4) != Crc32(checked)) return d;
  Reader r(checked.substr(kStartSize));
  // The stored size must match exactly what lies between header and trailer.
  if (r.U(8) != checked.size() - kHeader) return d;
  d.state.writtenAtMs = static_cast<std::int64_t>(r.U(8));
  d.state.anchor = static_cast<std::int64_t>(r.U(8));
  d.state.caret = static_cast<std::int64_t>(r.U(8));
  d.state.path = r.String();
  d.state.title = r.String();
  d.state.encoding = "UTF-8";  // that version knew no other
  d.base.text = std::string(r.View(r.U(8)));
  if (r.Whole()) d.reading = JournalReading::Read;
  return d;
}

}  // namespace

// Passing an earlier result as crc continues it over more bytes: the inversion here undoes the one
// at the return. Empty input gives crc back unchanged.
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
    // The first of the eight bytes has seven after it and so uses t[7]; the last uses t[0].
    crc = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^
          t[3][hi & 0xFF] ^ t[2][(hi >> 8) & 0xFF] ^ t[1][(hi >> 16) & 0xFF] ^ t[0][hi >> 24];
    p += 8;
    n -= 8;
  }
  while (n--) crc = t[0][(crc ^ *p++) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

std::string JournalStart() {
  std::string out(kMagic);
  PutU32(out, kJournalVersion);
  return out;
}

// DecodeJournal reads these fields in this order, with the hash as 32 bare bytes without a length.
std::string FileBaseRecord(const JournalBase& base) {
  std::string p;
  PutU64(p, base.size);
  p.append(reinterpret_cast<const char*>(base.sha256.data()), base.sha256.size());
  PutString(p, base.encoding);
  p.push_back(base.bom ? 1 : 0);
  PutString(p, base.path);
  PutU64(p, base.textSize);
  std::string out;
  AppendRecord(out, kFileBase, p);
  return out;
}

// The frame does not hold the text: whoever writes it must put the same bytes between head and
// tail.
JournalFrame TextBaseFrame(std::string_view text) { return Frame(kTextBase, {}, text); }

// The bytes carry no length of their own and run to the end of the payload. "ab" at 5 has a
// payload size of 10 and takes 19 bytes in all.
void AppendInsert(std::string& log, std::uint64_t position, std::string_view bytes) {
  std::string p;
  PutU64(p, position);
  const JournalFrame f = Frame(kInsert, p, bytes);
  log += f.head;
  log += bytes;
  log += f.tail;
}

void AppendDelete(std::string& log, std::uint64_t position, std::uint64_t length) {
  std::string p;
  PutU64(p, position);
  PutU64(p, length);
  AppendRecord(log, kDelete, p);
}

void AppendState(std::string& log, const JournalState& s) {
  std::string p;
  PutU64(p, static_cast<std::uint64_t>(s.writtenAtMs));
  PutU64(p, static_cast<std::uint64_t>(s.anchor));
  PutU64(p, static_cast<std::uint64_t>(s.caret));
  // ReadState maps the same three numbers back and refuses larger ones.
  p.push_back(static_cast<char>(s.lineEnds == LineEndMode::CrLf ? 0 : s.lineEnds == LineEndMode::Lf ? 1 : 2));
  p.push_back(s.bom ? 1 : 0);
  PutString(p, s.encoding);
  PutString(p, s.path);
  PutString(p, s.title);
  AppendRecord(log, kState, p);
}

DecodedJournal DecodeJournal(std::string_view bytes) {
  DecodedJournal d;
  if (bytes.size() < kStartSize || bytes.substr(0, kMagic.size()) != kMagic) return d;
  d.version = static_cast<std::uint32_t>(Reader(bytes.substr(kMagic.size(), 4)).U(4));
  if (d.version == 1) return DecodeFirstVersion(bytes);
  if (d.version != kJournalVersion) {
    d.reading = JournalReading::OtherVersion;
    return d;
  }
  bool haveBase = false, haveState = false;
  std::size_t at = kStartSize;
  for (;;) {
    Reader frame(bytes.substr(at));
    const std::uint64_t size = frame.U(4);
    const std::uint64_t kind = frame.U(1);
    const std::string_view payload = frame.View(size);
    const std::uint32_t crc = static_cast<std::uint32_t>(frame.U(4));
    // A record cut off while being written ends the reading here and costs only itself. The 5
    // bytes are size and kind, which the checksum covers too.
    if (frame.Bad() || crc != Crc32(bytes.substr(at, 5 + payload.size()))) break;
    at += 5 + payload.size() + 4;
    Reader r(payload);
    if (kind == kFileBase || kind == kTextBase) {
      if (haveBase) break;  // only the first record is a base
      haveBase = true;
      if (kind == kFileBase) {
        d.base.isFile = true;
        d.base.size = r.U(8);
        const std::string_view hash = r.View(32);
        if (hash.size() == 32) std::memcpy(d.base.sha256.data(), hash.data(), 32);
        d.base.encoding = r.String();
        d.base.bom = r.U(1) != 0;
        d.base.path = r.String();
        d.base.textSize = r.U(8);
        // Without a complete base the edits have nothing to apply to, so this gives up instead of
        // keeping a part.
        if (!r.Whole()) return d;
      } else {
        d.base.text = std::string(payload);
      }
    } else if (!haveBase) {
      return d;
    } else if (kind == kInsert) {
      JournalEdit e{true, r.U(8), 0, {}};
      e.text = std::string(r.Rest());
      if (r.Bad()) break;
      d.edits.push_back(std::move(e));
    } else if (kind == kDelete) {
      // Values in braces are evaluated left to right, so position is read before length, as
      // AppendDelete wrote them.
      JournalEdit e{false, r.U(8), r.U(8), {}};
      if (!r.Whole()) break;
      d.edits.push_back(std::move(e));
    } else if (kind == kState) {
      std::optional<JournalState> s = ReadState(payload);
      if (!s) break;
      // Each state replaces the one before, so the last good one stands.
      d.state = std::move(*s);
      haveState = true;
    } else {
      break;  // a kind this version does not know ends what can be trusted
    }
  }
  if (haveBase && haveState) d.reading = JournalReading::Read;
  return d;
}

// Positions refer to the text as the earlier edits left it, so the first pass follows its length.
// All edits are checked before the first is applied: on false, apply was never called.
bool ReplayEdits(const std::vector<JournalEdit>& edits, std::uint64_t length,
                 const std::function<void(const JournalEdit&)>& apply) {
  std::uint64_t n = length;
  for (const JournalEdit& e : edits) {
    // Subtracting after the position check avoids overflow. With 10 bytes, deleting 3 at 8 fails,
    // as only 2 are left.
    if (e.position > n || (!e.insert && e.length > n - e.position)) return false;
    n = e.insert ? n + e.text.size() : n - e.length;
  }
  for (const JournalEdit& e : edits) apply(e);
  return true;
}

}  // namespace lumbrel
