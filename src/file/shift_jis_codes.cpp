// SPDX-License-Identifier: GPL-3.0-or-later
#include "file/shift_jis_codes.h"

#include <unicode/ucnv.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <set>
#include <string>

namespace lumbrel {

namespace {

constexpr int kLeadLow = 0x81, kLeadHigh = 0xFC;
bool IsLead(int b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool IsTrail(int b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

// Every two-byte code whose character the converter writes with another
// code, found by asking the converter itself once.
class OtherCodes {
 public:
  OtherCodes() {
    UErrorCode err = U_ZERO_ERROR;
    UConverter* c = ucnv_open("ibm-943_P15A-2003", &err);
    if (U_FAILURE(err)) return;
    ucnv_setToUCallBack(c, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
    ucnv_setFromUCallBack(c, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
    ucnv_setFallback(c, false);
    for (int lead = kLeadLow; lead <= kLeadHigh; ++lead) {
      if (!IsLead(lead)) continue;
      for (int trail = 0x40; trail <= 0xFC; ++trail) {
        if (!IsTrail(trail)) continue;
        const char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        UChar u[4];
        err = U_ZERO_ERROR;
        ucnv_resetToUnicode(c);
        const int32_t n = ucnv_toUChars(c, u, 4, in, 2, &err);
        if (U_FAILURE(err) || n != 1) continue;  // the extensions are all in the BMP
        char out[8];
        err = U_ZERO_ERROR;
        ucnv_resetFromUnicode(c);
        const int32_t m = ucnv_fromUChars(c, out, sizeof out, u, 1, &err);
        if (U_SUCCESS(err) && m == 2 && out[0] == in[0] && out[1] == in[1]) continue;
        m_chars[Index(lead, trail)] = u[0];
        if (std::find(m_leads.begin(), m_leads.end(), static_cast<char>(lead)) == m_leads.end())
          m_leads.push_back(static_cast<char>(lead));
      }
    }
    ucnv_close(c);
  }
  // The lead bytes of such codes.
  const std::string& Leads() const { return m_leads; }
  std::optional<char32_t> Of(int lead, int trail) const {
    const char32_t c = m_chars[Index(lead, trail)];
    return c ? std::optional<char32_t>(c) : std::nullopt;
  }

 private:
  static std::size_t Index(int lead, int trail) {
    return static_cast<std::size_t>((lead - kLeadLow) * 256 + trail);
  }
  std::array<char32_t, (kLeadHigh - kLeadLow + 1) * 256> m_chars{};
  std::string m_leads;
};

const OtherCodes& Table() {
  static const OtherCodes table;
  return table;
}

}  // namespace

std::optional<char32_t> OtherCodeCharacter(std::uint16_t code) {
  const int lead = code >> 8, trail = code & 0xFF;
  if (!IsLead(lead) || !IsTrail(trail)) return std::nullopt;
  return Table().Of(lead, trail);
}

TextEncoding WithFileCodes(const TextEncoding& e, const TextPieces& bytes) {
  if (e != kShiftJis) return e;
  TextEncoding with = e;
  std::set<std::uint16_t> found;
  const OtherCodes& table = Table();
  // A trail byte is never an LF, so pieces (cut after LFs) hold whole codes,
  // but a lead byte may still end one: it is carried over.
  int pending = -1;
  for (const std::string& piece : bytes.Pieces()) {
    // Most files have none of those lead bytes at all: a piece that ends a
    // line and holds none of them is passed over at the speed of memchr.
    if (pending < 0 && !piece.empty() && piece.back() == '\n' &&
        std::none_of(table.Leads().begin(), table.Leads().end(),
                     [&](char lead) { return std::memchr(piece.data(), lead, piece.size()) != nullptr; }))
      continue;
    for (const char ch : piece) {
      const int b = static_cast<unsigned char>(ch);
      if (pending >= 0) {
        if (IsTrail(b) && table.Of(pending, b)) found.insert(static_cast<std::uint16_t>(pending << 8 | b));
        pending = -1;
      } else if (IsLead(b)) {
        pending = b;
      }
    }
  }
  with.keptCodes.assign(found.begin(), found.end());
  return with;
}

}  // namespace lumbrel
