// SPDX-License-Identifier: GPL-3.0-or-later
#include "file/encoding_detector.h"

#include <uchardet/uchardet.h>

#include <algorithm>
#include <memory>

#include "editor/encoding_signs.h"
#include "file/encoding_converter.h"

namespace lumbrel {

namespace {

// The detector looks at this much from the first byte that is not ASCII;
// every candidate is checked on the whole file anyway.
constexpr std::size_t kSampleBytes = 256 * 1024;

// Detector answers that mean a single-byte European code page: all of them
// read as the 8-bit fallback, which holds every byte.
bool IsEuropeanSingleByte(std::string_view name) {
  return name.starts_with("ISO-8859-") || name.starts_with("WINDOWS-125");
}

// The bytes are decoded where they are; when they do not fit `e` they are
// given back as they were, for the next candidate.
std::optional<DecodedText> Try(TextPieces& bytes, const TextEncoding& e) {
  if (DecodeInPlace(bytes, e)) return DecodedText{e, std::move(bytes)};
  return std::nullopt;
}

// The page's first bytes, enough for the charset prescan.
constexpr std::size_t kHeadBytes = 4096;

std::optional<TextEncoding> Declared(const TextPieces& bytes) {
  const std::optional<std::string> label = DeclaredCharset(bytes.Substr(0, kHeadBytes));
  if (!label) return std::nullopt;
  std::optional<TextEncoding> e = EncodingForLabel(*label);
  if (!e || !IsKnownEncoding(*e)) return std::nullopt;
  return e;
}

DecodedText AsBytes(TextPieces bytes) { return {kBytes, std::move(bytes)}; }

bool IsHigh(char c) { return static_cast<unsigned char>(c) >= 0x80; }

// Pieces end after LFs, and no escape or UTF-8 sequence holds one: each
// piece tells for itself.
bool IsIso2022JpFile(const TextPieces& bytes) {
  bool escape = false;
  for (const std::string& p : bytes.Pieces()) {
    if (std::any_of(p.begin(), p.end(), IsHigh)) return false;
    escape = escape || IsIso2022JpText(p);
  }
  return escape;
}

Utf8Check CheckUtf8File(const TextPieces& bytes) {
  Utf8Check all{true, true};
  for (const std::string& p : bytes.Pieces()) {
    const Utf8Check c = CheckUtf8(p);
    if (!c.valid) return {false, false};
    all.ascii = all.ascii && c.ascii;
  }
  return all;
}

}  // namespace

std::optional<TextEncoding> GuessEncoding(const TextPieces& bytes) {
  // The line of the first byte that is not ASCII, so an escape or a lead
  // byte before it counts, and what follows.
  std::size_t start = 0, offset = 0;
  for (const std::string& p : bytes.Pieces()) {
    const auto high = std::find_if(p.begin(), p.end(), IsHigh);
    if (high != p.end()) {
      const std::size_t at = static_cast<std::size_t>(high - p.begin());
      const std::size_t lf = at == 0 ? std::string::npos : p.rfind('\n', at - 1);
      if (lf != std::string::npos) start = offset + lf + 1;
      break;
    }
    if (const std::size_t lf = p.rfind('\n'); lf != std::string::npos) start = offset + lf + 1;
    offset += p.size();
  }
  const std::string sample = bytes.Substr(start, kSampleBytes);

  std::unique_ptr<std::remove_pointer_t<uchardet_t>, void (*)(uchardet_t)> det(uchardet_new(), uchardet_delete);
  if (!det || uchardet_handle_data(det.get(), sample.data(), sample.size()) != 0) return std::nullopt;
  uchardet_data_end(det.get());
  const std::string_view name = uchardet_get_charset(det.get());
  if (name == "SHIFT_JIS") return kShiftJis;
  if (name == "EUC-JP") return kEucJp;
  if (name == "ISO-2022-JP") return kIso2022Jp;
  if (IsEuropeanSingleByte(name)) return kWindows1252;
  return std::nullopt;
}

DecodedText DetectAndDecode(TextPieces bytes) {
  if (const std::optional<ByteOrderMark> bom = FindByteOrderMark(bytes.Substr(0, kHeadBytes))) {
    if (auto d = Try(bytes, bom->encoding)) return std::move(*d);
    return AsBytes(std::move(bytes));
  }
  if (IsIso2022JpFile(bytes)) {
    if (auto d = Try(bytes, kIso2022Jp)) return std::move(*d);
    return AsBytes(std::move(bytes));
  }
  const Utf8Check utf8 = CheckUtf8File(bytes);
  if (utf8.valid && !utf8.ascii) return {kUtf8, std::move(bytes)};
  const std::optional<TextEncoding> declared = Declared(bytes);
  if (utf8.ascii) {
    // ASCII reads the same in any declared charset; it decides how what is typed later is saved.
    if (declared)
      if (auto d = Try(bytes, *declared)) return std::move(*d);
    return {kUtf8, std::move(bytes)};
  }
  // Pages are often mislabelled: a declaration counts only if the bytes fit it.
  if (declared)
    if (auto d = Try(bytes, *declared)) return std::move(*d);
  const std::optional<TextEncoding> guess = GuessEncoding(bytes);
  if (!guess) return AsBytes(std::move(bytes));
  if (*guess != kWindows1252) {
    if (auto d = Try(bytes, *guess)) return std::move(*d);
    return AsBytes(std::move(bytes));
  }
  // A European guess on a few bytes is often Japanese text too short to
  // tell: the 8-bit fallback counts only when neither Japanese encoding
  // gives the bytes back.
  for (const TextEncoding* e : {&kShiftJis, &kEucJp, &kWindows1252})
    if (auto d = Try(bytes, *e)) return std::move(*d);
  return AsBytes(std::move(bytes));
}

}  // namespace lumbrel
