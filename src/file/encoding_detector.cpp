// SPDX-License-Identifier: GPL-3.0-or-later
#include "file/encoding_detector.h"

#include <uchardet/uchardet.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "editor/encoding_signs.h"
#include "editor/html_text_file.h"
#include "editor/reading_score.h"
#include "file/encoding_converter.h"
#include "file/shift_jis_codes.h"

namespace lumbrel {

namespace {

// The detector looks at this much from the first byte that is not ASCII;
// every candidate is checked on the whole file anyway.
constexpr std::size_t kSampleBytes = 256 * 1024;
// The candidates are scored on this much, from the same place.
constexpr std::size_t kScoringBytes = 64 * 1024;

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

// Where the line of the first byte that is not ASCII starts, so that an
// escape or a lead byte before it on its line counts.
std::size_t StartOfFirstHighLine(const TextPieces& bytes) {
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
  return start;
}

// The sample the candidates are scored on: from the line of the first byte
// that is not ASCII, cut after a line end (where each candidate is whole).
std::string ScoringSample(const TextPieces& bytes) {
  const std::size_t start = StartOfFirstHighLine(bytes);
  std::string sample = bytes.Substr(start, kScoringBytes);
  if (start + sample.size() < bytes.size())
    if (const std::size_t lf = sample.rfind('\n'); lf != std::string::npos) sample.resize(lf + 1);
  return sample;
}

// windows-1252 leaves five bytes undefined, which text in it never holds;
// its decoder still takes them (as controls), like every other byte.
bool FitsWindows1252(const TextPieces& bytes) {
  for (const std::string& p : bytes.Pieces())
    for (const char undefined : {'\x81', '\x8D', '\x8F', '\x90', '\x9D'})
      if (std::memchr(p.data(), undefined, p.size())) return false;
  return true;
}

}  // namespace

std::vector<TextEncoding> RankedCandidates(const TextPieces& bytes) {
  // The statistical detector alone takes short Japanese for European text
  // and half-width katakana for something else again: each encoding the
  // sample decodes in is scored on what it reads as, the detector's answer
  // breaking ties.
  const std::string sample = ScoringSample(bytes);
  const std::optional<TextEncoding> guess = GuessEncoding(bytes);
  struct Ranked {
    TextEncoding encoding;
    std::int64_t score;
    int order;
  };
  std::vector<const TextEncoding*> candidates = {&kShiftJis, &kEucJp};
  if (FitsWindows1252(bytes)) candidates.push_back(&kWindows1252);
  const TextPieces samplePieces = TextPieces::Of(std::string(sample));
  std::vector<Ranked> ranked;
  int order = 0;
  for (const TextEncoding* e : candidates) {
    const TextEncoding with = WithFileCodes(*e, samplePieces);
    const int rank = guess && *guess == *e ? -1 : order;
    ++order;
    const std::optional<std::string> text = DecodeExactly(sample, with);
    if (!text) continue;
    const std::int64_t score = ReadingScore(*text);
    // Any byte decodes in windows-1252: it counts only for text that reads
    // as such, or that the detector takes for European.
    if (*e == kWindows1252 && rank >= 0 && score <= 0) continue;
    ranked.push_back({*e, score, rank});
  }
  std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
    return a.score != b.score ? a.score > b.score : a.order < b.order;
  });
  std::vector<TextEncoding> out;
  for (const Ranked& r : ranked) out.push_back(r.encoding);
  // The sample is a part: the others are still tried on the whole, after.
  for (const TextEncoding* e : {&kShiftJis, &kEucJp})
    if (std::find(out.begin(), out.end(), *e) == out.end()) out.push_back(*e);
  return out;
}

std::optional<TextEncoding> GuessEncoding(const TextPieces& bytes) {
  const std::string sample = bytes.Substr(StartOfFirstHighLine(bytes), kSampleBytes);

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

DecodedText DetectAndDecode(TextPieces bytes, std::size_t maxText) {
  // Every candidate's text must fit where it goes; the bytes as they are
  // are the last resort, which the caller has checked fit.
  const auto fits = [&](std::optional<DecodedText>& d) {
    if (d && LoadedSize(d->text) > maxText) {
      EncodeInPlace(d->text, d->encoding);
      bytes = std::move(d->text);
      d.reset();
    }
    return d.has_value();
  };
  const auto tryAs = [&](const TextEncoding& e) {
    std::optional<DecodedText> d = Try(bytes, WithFileCodes(e, bytes));
    return fits(d) ? std::move(d) : std::nullopt;
  };
  const std::string head = bytes.Substr(0, kHeadBytes);
  if (const std::optional<ByteOrderMark> bom = FindByteOrderMark(head)) {
    if (auto d = tryAs(bom->encoding)) return std::move(*d);
    return AsBytes(std::move(bytes));
  }
  // UTF-16 and UTF-32 without a mark can be valid UTF-8 too.
  if (const std::optional<TextEncoding> unicode = UnicodeByNulBytes(head)) {
    if (auto d = tryAs(*unicode)) return std::move(*d);
    return AsBytes(std::move(bytes));
  }
  if (IsIso2022JpFile(bytes)) {
    if (auto d = tryAs(kIso2022Jp)) return std::move(*d);
    return AsBytes(std::move(bytes));
  }
  const Utf8Check utf8 = CheckUtf8File(bytes);
  if (utf8.valid && !utf8.ascii) {
    if (LoadedSize(bytes) <= maxText) return {kUtf8, std::move(bytes)};
    return AsBytes(std::move(bytes));
  }
  const std::optional<TextEncoding> declared = Declared(bytes);
  if (utf8.ascii) {
    // ASCII reads the same in any declared charset; it decides how what is typed later is saved.
    if (declared)
      if (auto d = tryAs(*declared)) return std::move(*d);
    return {kUtf8, std::move(bytes)};
  }
  // Pages are often mislabelled: a declaration counts only if the bytes fit it.
  if (declared)
    if (auto d = tryAs(*declared)) return std::move(*d);
  for (const TextEncoding& e : RankedCandidates(bytes))
    if (auto d = tryAs(e)) return std::move(*d);
  return AsBytes(std::move(bytes));
}

}  // namespace lumbrel
