#include "editor/ui/encoding_detector.h"

#include <uchardet/uchardet.h>

#include <algorithm>
#include <memory>

#include "editor/encoding_signs.h"
#include "editor/ui/encoding_converter.h"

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

std::optional<DecodedText> Try(std::string_view bytes, const TextEncoding& e) {
  if (auto text = DecodeExactly(bytes, e)) return DecodedText{e, std::move(*text)};
  return std::nullopt;
}

std::optional<TextEncoding> Declared(std::string_view bytes) {
  const std::optional<std::string> label = DeclaredCharset(bytes);
  if (!label) return std::nullopt;
  std::optional<TextEncoding> e = EncodingForLabel(*label);
  if (!e || !IsKnownEncoding(*e)) return std::nullopt;
  return e;
}

DecodedText AsBytes(std::string bytes) { return {kBytes, std::move(bytes)}; }

}  // namespace

std::optional<TextEncoding> GuessEncoding(std::string_view bytes) {
  const auto high = std::find_if(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  const std::size_t from = static_cast<std::size_t>(high - bytes.begin());
  // Back to the start of the line, so an escape or a lead byte before it counts.
  const std::size_t lineStart = bytes.rfind('\n', from == 0 ? 0 : from - 1);
  const std::size_t start = (lineStart == std::string_view::npos || from == 0) ? 0 : lineStart + 1;
  const std::string_view sample = bytes.substr(start, kSampleBytes);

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

DecodedText DetectAndDecode(std::string bytes) {
  if (const std::optional<ByteOrderMark> bom = FindByteOrderMark(bytes)) {
    if (auto d = Try(bytes, bom->encoding)) return std::move(*d);
    return AsBytes(std::move(bytes));
  }
  if (IsIso2022JpText(bytes)) {
    if (auto d = Try(bytes, kIso2022Jp)) return std::move(*d);
    return AsBytes(std::move(bytes));
  }
  const Utf8Check utf8 = CheckUtf8(bytes);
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
