// SPDX-License-Identifier: GPL-3.0-or-later
#include "file/encoding_converter.h"

#include <unicode/ucnv.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <deque>
#include <future>
#include <system_error>
#include <memory>
#include <thread>
#include <vector>

#include "editor/encoding_signs.h"
#include "file/shift_jis_codes.h"

namespace lumbrel {

namespace {

// Which ICU converter stands for each name the program shows. Shift_JIS is
// Windows-31J (CP932): NEC and IBM extensions and 0x8160 as U+FF5E all come
// back as they were. EUC-JP is the one with the same extensions and JIS X
// 0212.
struct ConverterName {
  const char* shown;
  const char* icu;
};
const ConverterName kConverterNames[] = {
    {"Shift_JIS", "ibm-943_P15A-2003"}, {"EUC-JP", "euc-jp-2007"},
    {"ISO-2022-JP", "ISO_2022,locale=ja,version=0"}, {"windows-1252", "ibm-5348_P100-1997"},
    {"UTF-16LE", "UTF-16LE"}, {"UTF-16BE", "UTF-16BE"},
};

constexpr std::size_t kChunk = 1 << 20;
constexpr int kPivot = 8192;

struct ConverterCloser {
  void operator()(UConverter* c) const { ucnv_close(c); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

// A converter that stops at anything it cannot convert exactly.
Converter OpenStrict(const TextEncoding& e) {
  const char* name = e.name.c_str();
  for (const ConverterName& c : kConverterNames)
    if (e.name == c.shown) name = c.icu;
  UErrorCode err = U_ZERO_ERROR;
  Converter conv(ucnv_open(name, &err));
  if (U_FAILURE(err)) return nullptr;
  ucnv_setToUCallBack(conv.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
  ucnv_setFromUCallBack(conv.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
  ucnv_setFallback(conv.get(), false);
  if (U_FAILURE(err)) return nullptr;
  return conv;
}

Converter OpenUtf8() {
  UErrorCode err = U_ZERO_ERROR;
  Converter conv(ucnv_open("UTF-8", &err));
  ucnv_setToUCallBack(conv.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
  ucnv_setFromUCallBack(conv.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
  return U_FAILURE(err) ? nullptr : std::move(conv);
}

bool IsUtf8(const TextEncoding& e) { return e.name == kUtf8.name; }

std::string_view Mark(const TextEncoding& e) {
  if (!e.bom) return {};
  if (IsUtf8(e)) return "\xEF\xBB\xBF";
  if (e == kUtf16LeBom) return "\xFF\xFE";
  if (e == kUtf16BeBom) return "\xFE\xFF";
  if (e == kUtf32LeBom) return std::string_view("\xFF\xFE\0\0", 4);
  if (e == kUtf32BeBom) return std::string_view("\0\0\xFE\xFF", 4);
  return {};
}

// One streaming conversion between two ICU converters, chunk by chunk; the
// pivot keeps its state between calls.
class Stream {
 public:
  Stream(UConverter* to, UConverter* from) : m_to(to), m_from(from) {}
  // Converts [src, end) and appends to out; false on the first error.
  bool Convert(const char*& src, const char* end, bool flush, std::string& out) {
    char buf[kPivot * 4];
    for (;;) {
      char* target = buf;
      UErrorCode err = U_ZERO_ERROR;
      ucnv_convertEx(m_to, m_from, &target, buf + sizeof buf, &src, end, m_pivot, &m_pivotSource,
                     &m_pivotTarget, m_pivot + kPivot, false, flush, &err);
      out.append(buf, static_cast<std::size_t>(target - buf));
      if (err == U_BUFFER_OVERFLOW_ERROR) continue;
      return U_SUCCESS(err);
    }
  }

 private:
  UConverter* m_to;
  UConverter* m_from;
  UChar m_pivot[kPivot];
  UChar* m_pivotSource = m_pivot;
  UChar* m_pivotTarget = m_pivot;
};

// The first unencodable character of text in conv, found the slow way.
Unencodable FindUnencodable(std::string_view text, UConverter* conv) {
  ucnv_resetFromUnicode(conv);
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  const int32_t n = static_cast<int32_t>(std::min<std::size_t>(text.size(), INT32_MAX));
  char out[16];
  for (int32_t i = 0; i < n;) {
    const int32_t start = i;
    UChar32 c;
    U8_NEXT(s, i, n, c);
    if (c < 0) return {static_cast<std::size_t>(start), std::string(1, text[start])};
    UChar units[2];
    int32_t len = 0;
    U16_APPEND_UNSAFE(units, len, c);
    const UChar* src = units;
    char* target = out;
    UErrorCode err = U_ZERO_ERROR;
    ucnv_fromUnicode(conv, &target, out + sizeof out, &src, units + len, nullptr, false, &err);
    if (U_FAILURE(err))
      return {static_cast<std::size_t>(start), std::string(text.substr(start, i - start))};
  }
  return {text.size(), {}};  // only the end of the text (a pending state) failed
}

// Encodings in which an LF byte is always a character of its own: a large
// text is cut after line ends and the pieces convert at once on several
// cores, each exactly as the whole would.
bool SplitsAtLineEnds(const TextEncoding& e) { return e == kShiftJis || e == kEucJp || e == kWindows1252; }

constexpr std::size_t kSplitFrom = 8u << 20;

std::vector<std::string_view> CutAtLineEnds(std::string_view s) {
  const std::size_t count = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
  std::vector<std::string_view> pieces;
  std::size_t from = 0;
  for (std::size_t k = 1; k <= count && from < s.size(); ++k) {
    std::size_t to = s.size();
    if (k < count) {
      const std::size_t lf = s.find('\n', std::max(from, s.size() / count * k));
      to = lf == std::string_view::npos ? s.size() : lf + 1;
    }
    pieces.push_back(s.substr(from, to - from));
    from = to;
  }
  return pieces;
}

std::string Joined(const std::vector<std::string>& parts) {
  std::size_t size = 0;
  for (const std::string& p : parts) size += p.size();
  std::string out;
  out.reserve(size);
  for (const std::string& p : parts) out += p;
  return out;
}

EncodedText EncodePiece(std::string_view text, const TextEncoding& e);

std::optional<std::string> DecodePiece(std::string_view bytes, const TextEncoding& e) {
  Converter conv = OpenStrict(e), back = OpenStrict(e), utf8 = OpenUtf8(), utf8Back = OpenUtf8();
  if (!conv || !back || !utf8 || !utf8Back) return std::nullopt;
  if (!e.keptCodes.empty()) {
    // The file's own codes go back through the same writing as a save.
    Stream decode(utf8.get(), conv.get());
    std::string text;
    const char* src = bytes.data();
    if (!decode.Convert(src, bytes.data() + bytes.size(), true, text)) return std::nullopt;
    EncodedText again = EncodePiece(text, e);
    if (again.unencodable || again.bytes != bytes) return std::nullopt;
    return text;
  }
  // Decode a chunk, encode it straight back and compare, so the check runs
  // while the chunk is still in the cache.
  Stream decode(utf8.get(), conv.get()), encode(back.get(), utf8Back.get());
  std::string text, again;
  text.reserve(bytes.size() + bytes.size() / 2);
  const char* src = bytes.data();
  const char* const end = src + bytes.size();
  std::size_t compared = 0;
  do {
    const char* const chunkEnd = src + std::min<std::size_t>(kChunk, end - src);
    const std::size_t from = text.size();
    if (!decode.Convert(src, chunkEnd, chunkEnd == end, text)) return std::nullopt;
    const char* decoded = text.data() + from;
    again.clear();
    if (!encode.Convert(decoded, text.data() + text.size(), chunkEnd == end, again)) return std::nullopt;
    if (again.size() > bytes.size() - compared ||
        std::memcmp(again.data(), bytes.data() + compared, again.size()) != 0)
      return std::nullopt;
    compared += again.size();
  } while (src != end);
  if (compared != bytes.size()) return std::nullopt;
  return text;
}

// The characters of a file's own codes, as code point and code, by code point.
std::vector<std::pair<char32_t, std::uint16_t>> KeptCharacters(const TextEncoding& e) {
  std::vector<std::pair<char32_t, std::uint16_t>> kept;
  for (const std::uint16_t code : e.keptCodes)
    if (const std::optional<char32_t> c = OtherCodeCharacter(code)) kept.emplace_back(*c, code);
  std::sort(kept.begin(), kept.end());
  return kept;
}

EncodedText EncodePiece(std::string_view text, const TextEncoding& e) {
  Converter conv = OpenStrict(e), utf8 = OpenUtf8();
  if (!conv || !utf8) return {{}, Unencodable{0, {}}};
  Stream encode(conv.get(), utf8.get());
  std::string bytes;
  bytes.reserve(text.size());
  // Runs between characters written with a code of the file's own go
  // through the converter, which holds no state across them.
  const auto kept = KeptCharacters(e);
  std::size_t run = 0;
  const auto convertRun = [&](std::size_t end) -> std::optional<Unencodable> {
    const char* src = text.data() + run;
    if (encode.Convert(src, text.data() + end, true, bytes)) return std::nullopt;
    Converter slow = OpenStrict(e);
    Unencodable u = FindUnencodable(text.substr(run, end - run), slow.get());
    u.offset += run;
    return u;
  };
  if (!kept.empty()) {
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    const int32_t n = static_cast<int32_t>(std::min<std::size_t>(text.size(), INT32_MAX));
    for (int32_t i = 0; i < n;) {
      const int32_t start = i;
      UChar32 c;
      U8_NEXT(s, i, n, c);
      if (c < 0) continue;
      const auto k = std::lower_bound(kept.begin(), kept.end(), std::pair<char32_t, std::uint16_t>(c, 0));
      if (k == kept.end() || k->first != static_cast<char32_t>(c)) continue;
      if (auto u = convertRun(static_cast<std::size_t>(start))) return {{}, u};
      bytes += static_cast<char>(k->second >> 8);
      bytes += static_cast<char>(k->second & 0xFF);
      run = static_cast<std::size_t>(i);
    }
  }
  if (auto u = convertRun(text.size())) return {{}, u};
  return {std::move(bytes), std::nullopt};
}

// On a thread of its own where one can be had; where the system has none to
// give, the work runs in the caller when its result is asked for, so no
// failure to start one leaves here as an exception.
template <class Work>
auto Started(Work work) {
  try {
    return std::async(std::launch::async, work);
  } catch (const std::system_error&) {
    return std::async(std::launch::deferred, std::move(work));
  }
}

}  // namespace

bool IsKnownEncoding(const TextEncoding& e) { return e.IsBytes() || IsUtf8(e) || OpenStrict(e) != nullptr; }

std::optional<std::string> DecodeExactly(std::string_view bytes, const TextEncoding& e) {
  if (e.IsBytes()) return std::string(bytes);
  const std::string_view mark = Mark(e);
  if (e.bom && (mark.empty() || bytes.substr(0, mark.size()) != mark)) return std::nullopt;
  bytes.remove_prefix(mark.size());
  if (IsUtf8(e)) {
    if (!CheckUtf8(bytes).valid) return std::nullopt;
    return std::string(bytes);
  }
  if (!SplitsAtLineEnds(e) || bytes.size() < kSplitFrom) return DecodePiece(bytes, e);
  std::vector<std::future<std::optional<std::string>>> parts;
  for (std::string_view piece : CutAtLineEnds(bytes))
    parts.push_back(Started([piece, &e] { return DecodePiece(piece, e); }));
  std::vector<std::string> texts;
  bool exact = true;
  for (auto& p : parts) {
    std::optional<std::string> t = p.get();
    exact = exact && t.has_value();
    if (t) texts.push_back(std::move(*t));
  }
  if (!exact) return std::nullopt;
  return Joined(texts);
}

bool DecodeInPlace(TextPieces& pieces, const TextEncoding& e) {
  // Pieces are cut after LFs, so where an LF is always a character of its
  // own each piece decodes alone exactly as it would in the whole.
  if (pieces.Pieces().size() <= 1 || !(e.IsBytes() || IsUtf8(e) || SplitsAtLineEnds(e))) {
    std::vector<std::size_t> sizes;
    std::string bytes;
    bytes.reserve(pieces.size());
    pieces.ChangePieces([&](std::deque<std::string>& ps) {
      for (std::string& p : ps) {
        sizes.push_back(p.size());
        bytes += p;
        std::string().swap(p);
      }
    });
    std::optional<std::string> text = DecodeExactly(bytes, e);
    if (text) {
      std::string().swap(bytes);
      pieces = TextPieces::Of(std::move(*text));
      return true;
    }
    pieces.ChangePieces([&](std::deque<std::string>& ps) {
      std::size_t at = 0;
      for (std::size_t i = 0; i < ps.size(); at += sizes[i++]) ps[i].assign(bytes, at, sizes[i]);
    });
    return false;
  }
  // The mark, if any, is the first piece's.
  TextEncoding rest = e;
  rest.bom = false;
  bool exact = true;
  pieces.ChangePieces([&](std::deque<std::string>& ps) {
    std::vector<char> decoded(ps.size(), 0);
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    auto work = [&] {
      for (std::size_t i; !failed && (i = next++) < ps.size();) {
        std::optional<std::string> text = DecodeExactly(ps[i], i == 0 ? e : rest);
        if (!text) {
          failed = true;
          break;
        }
        ps[i] = std::move(*text);
        decoded[i] = 1;
      }
    };
    // Converters are slow enough to be worth several cores on a large file.
    const bool parallel = SplitsAtLineEnds(e) && pieces.size() >= kSplitFrom;
    const std::size_t helpers =
        parallel ? std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8) - 1 : 0;
    std::vector<std::future<void>> running;
    for (std::size_t k = 0; k < helpers; ++k) {
      // Without a thread, the work below does it all.
      try {
        running.push_back(std::async(std::launch::async, work));
      } catch (const std::system_error&) {
        break;
      }
    }
    work();
    for (auto& r : running) r.get();
    if (!failed) return;
    exact = false;
    // Every decoded piece encodes back to exactly its bytes: that is what
    // made its decoding count.
    for (std::size_t i = 0; i < ps.size(); ++i) {
      if (!decoded[i]) continue;
      const std::string_view mark = i == 0 ? Mark(e) : std::string_view();
      if (e.IsBytes() || IsUtf8(e)) {
        ps[i].insert(0, mark);
      } else {
        EncodedText back = EncodePiece(ps[i], rest);
        ps[i] = std::string(mark) + back.bytes;
      }
    }
  });
  return exact;
}

void EncodeInPlace(TextPieces& pieces, const TextEncoding& e) {
  TextEncoding rest = e;
  rest.bom = false;
  pieces.ChangePieces([&](std::deque<std::string>& ps) {
    for (std::size_t i = 0; i < ps.size(); ++i) ps[i] = Encode(ps[i], i == 0 ? e : rest).bytes;
  });
}

EncodedText Encode(std::string_view text, const TextEncoding& e) {
  const std::string_view mark = Mark(e);
  if (e.IsBytes() || IsUtf8(e)) return {std::string(mark) + std::string(text), std::nullopt};
  std::vector<std::string_view> pieces{text};
  if (SplitsAtLineEnds(e) && text.size() >= kSplitFrom) pieces = CutAtLineEnds(text);
  std::vector<std::future<EncodedText>> parts;
  for (std::string_view piece : pieces)
    parts.push_back(pieces.size() > 1 ? Started([piece, &e] { return EncodePiece(piece, e); })
                                      : std::async(std::launch::deferred, [piece, &e] { return EncodePiece(piece, e); }));
  std::vector<std::string> bytes{std::string(mark)};
  std::optional<Unencodable> first;
  std::size_t offset = 0;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    EncodedText part = parts[i].get();
    if (!first && part.unencodable) {
      first = part.unencodable;
      first->offset += offset;
    }
    offset += pieces[i].size();
    bytes.push_back(std::move(part.bytes));
  }
  if (first) return {{}, first};
  return {Joined(bytes), std::nullopt};
}

}  // namespace lumbrel
