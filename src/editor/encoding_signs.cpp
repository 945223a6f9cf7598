// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/encoding_signs.h"

#include <cstdint>
#include <cstring>

namespace lumbrel {

namespace {

// Reads encoding evidence straight from bytes, keeping no state between calls. For declared
// labels, PrescanMeta walks the markup and hands its cursor by reference to MetaCharset and
// GetAttribute, so each resumes where the other stopped. Offsets found inside an attribute value
// are turned into offsets in the page, which lets callers cut out or replace the label itself.
// DeclaredCharset and CharsetDeclarations use the same two finders, but the first picks one label
// and the second gathers both.
constexpr std::size_t kPrescanBytes = 1024;

bool IsSpace(unsigned char c) { return c == 0x09 || c == 0x0A || c == 0x0C || c == 0x0D || c == 0x20; }
bool IsUpper(unsigned char c) { return c >= 'A' && c <= 'Z'; }
bool IsLetter(unsigned char c) { return IsUpper(c) || (c >= 'a' && c <= 'z'); }
char Lower(unsigned char c) { return static_cast<char>(IsUpper(c) ? c + 0x20 : c); }

// Only s is folded to lower case, so word must be given in lower case.
bool StartsWithNoCase(std::string_view s, std::size_t at, std::string_view word) {
  if (at + word.size() > s.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (Lower(static_cast<unsigned char>(s[at + i])) != word[i]) return false;
  return true;
}

// Lower-casing works byte for byte and keeps the length, so an offset within value, added to
// valueAt, is the same place in the source bytes.
struct Attribute {
  std::string name;
  std::string value;        // lower-cased
  std::size_t valueAt = 0;  // where the value starts in the bytes
};

// The HTML standard's "get an attribute" over s from pos; nullopt when the
// tag ends ('>') or the bytes run out.
std::optional<Attribute> GetAttribute(std::string_view s, std::size_t& pos) {
  auto at = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  while (pos < s.size() && (IsSpace(at(pos)) || at(pos) == '/')) ++pos;
  // The cursor stays on the '>', and the caller steps over it.
  if (pos >= s.size() || at(pos) == '>') return std::nullopt;
  Attribute a;
  for (;; ++pos) {
    if (pos >= s.size()) return std::nullopt;
    const unsigned char c = at(pos);
    // An '=' with no name before it becomes part of the name: "=x=y" gives the name "=x" and the
    // value "y".
    if (c == '=' && !a.name.empty()) {
      ++pos;
      break;
    }
    if (IsSpace(c)) {
      while (pos < s.size() && IsSpace(at(pos))) ++pos;
      if (pos >= s.size()) return std::nullopt;
      // A name followed by space and no '=' has no value; the cursor already stands on what comes
      // next.
      if (at(pos) != '=') return a;
      ++pos;
      break;
    }
    if (c == '/' || c == '>') return a;
    a.name += Lower(c);
  }
  while (pos < s.size() && IsSpace(at(pos))) ++pos;
  if (pos >= s.size()) return std::nullopt;
  if (const unsigned char q = at(pos); q == '"' || q == '\'') {
    a.valueAt = pos + 1;
    for (++pos; pos < s.size(); ++pos) {
      if (at(pos) == q) {
        ++pos;
        return a;
      }
      a.value += Lower(at(pos));
    }
    // The closing quote was not found, so a label cut off by the end of the bytes is dropped
    // rather than reported in part.
    return std::nullopt;
  }
  a.valueAt = pos;
  if (at(pos) == '>') return a;
  for (; pos < s.size(); ++pos) {
    // A '/' does not end an unquoted value: charset=utf-8/> yields "utf-8/".
    if (IsSpace(at(pos)) || at(pos) == '>') return a;
    a.value += Lower(at(pos));
  }
  return std::nullopt;
}

// The HTML standard's "extracting a character encoding from a meta element";
// where the label is in `s`.
std::optional<CharsetDeclaration> CharsetFromContent(std::string_view s) {
  std::size_t pos = 0;
  for (;;) {
    // A "charset" without '=' after it sends the search on from there. In "text/html;
    // charset=utf-8" the word is at 11 and '=' at 18, so the result is offset 19, length 5.
    pos = s.find("charset", pos);  // the value is lower-cased already
    if (pos == std::string_view::npos) return std::nullopt;
    pos += 7;
    while (pos < s.size() && IsSpace(static_cast<unsigned char>(s[pos]))) ++pos;
    if (pos < s.size() && s[pos] == '=') break;
  }
  ++pos;
  while (pos < s.size() && IsSpace(static_cast<unsigned char>(s[pos]))) ++pos;
  if (pos >= s.size()) return std::nullopt;
  if (s[pos] == '"' || s[pos] == '\'') {
    const std::size_t close = s.find(s[pos], pos + 1);
    if (close == std::string_view::npos) return std::nullopt;
    return CharsetDeclaration{pos + 1, close - pos - 1};
  }
  std::size_t end = pos;
  while (end < s.size() && !IsSpace(static_cast<unsigned char>(s[end])) && s[end] != ';') ++end;
  return CharsetDeclaration{pos, end - pos};
}

std::optional<CharsetDeclaration> MetaCharset(std::string_view s, std::size_t& pos) {
  bool seen[3] = {};  // http-equiv, content, charset: the first of each counts
  bool gotPragma = false;
  std::optional<bool> needPragma;
  std::optional<CharsetDeclaration> charset;
  while (auto a = GetAttribute(s, pos)) {
    const char* const names[3] = {"http-equiv", "content", "charset"};
    int which = -1;
    for (int i = 0; i < 3; ++i)
      if (a->name == names[i]) which = i;
    // A repeated attribute is ignored even when the first one gave no label.
    if (which < 0 || seen[which]) continue;
    seen[which] = true;
    if (which == 0) {
      gotPragma = a->value == "content-type";
    } else if (which == 1) {
      // A charset attribute wins in either order: content is skipped once a label is held, while
      // the charset branch overwrites one.
      if (!charset) {
        if (auto c = CharsetFromContent(a->value)) {
          charset = CharsetDeclaration{a->valueAt + c->offset, c->length};
          needPragma = true;
        }
      }
    } else {
      charset = CharsetDeclaration{a->valueAt, a->value.size()};
      needPragma = false;
    }
  }
  // An empty label counts as none, so PrescanMeta goes on to later meta tags.
  if (!needPragma || (*needPragma && !gotPragma) || !charset || charset->length == 0) return std::nullopt;
  return charset;
}

std::optional<CharsetDeclaration> PrescanMeta(std::string_view s) {
  auto at = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  std::size_t pos = 0;
  while (pos < s.size()) {
    if (s.compare(pos, 4, "<!--") == 0) {
      // Starting two bytes in lets "<!-->" close itself: the "-->" is found at pos + 2.
      const std::size_t close = s.find("-->", pos + 2);
      if (close == std::string_view::npos) return std::nullopt;
      pos = close + 3;
      continue;
    }
    // The byte after "<meta" must be a space or '/', so "<metadata" is handled as an ordinary tag
    // below.
    if (StartsWithNoCase(s, pos, "<meta") && pos + 5 < s.size() && (IsSpace(at(pos + 5)) || at(pos + 5) == '/')) {
      pos += 5;
      if (auto c = MetaCharset(s, pos)) return c;
      ++pos;
      continue;
    }
    const bool endTag = pos + 1 < s.size() && at(pos) == '<' && at(pos + 1) == '/';
    if (at(pos) == '<' && pos + 1 < s.size() &&
        (IsLetter(at(pos + 1)) || (endTag && pos + 2 < s.size() && IsLetter(at(pos + 2))))) {
      while (pos < s.size() && !IsSpace(at(pos)) && at(pos) != '>') ++pos;
      // Parsing the attributes keeps a '>' or "<meta" inside a quoted value from being read as
      // markup.
      while (GetAttribute(s, pos)) {
      }
      ++pos;
      continue;
    }
    if (at(pos) == '<' && pos + 1 < s.size() && (at(pos + 1) == '!' || at(pos + 1) == '/' || at(pos + 1) == '?')) {
      const std::size_t close = s.find('>', pos + 2);
      if (close == std::string_view::npos) return std::nullopt;
      pos = close + 1;
      continue;
    }
    ++pos;
  }
  return std::nullopt;
}

// Matches in lower case at byte 0 only, and the space check rules out "<?xml-stylesheet". For
// <?xml version="1.0" encoding="utf-8"?> the quote is at 29, giving offset 30, length 5.
std::optional<CharsetDeclaration> XmlDeclarationEncoding(std::string_view s) {
  if (s.compare(0, 5, "<?xml") != 0 || s.size() < 6 || !IsSpace(static_cast<unsigned char>(s[5])))
    return std::nullopt;
  const std::size_t close = s.find("?>");
  if (close == std::string_view::npos) return std::nullopt;
  const std::string_view decl = s.substr(0, close);
  std::size_t pos = decl.find("encoding");
  if (pos == std::string_view::npos) return std::nullopt;
  pos += 8;
  while (pos < decl.size() && IsSpace(static_cast<unsigned char>(decl[pos]))) ++pos;
  if (pos >= decl.size() || decl[pos] != '=') return std::nullopt;
  ++pos;
  while (pos < decl.size() && IsSpace(static_cast<unsigned char>(decl[pos]))) ++pos;
  if (pos >= decl.size() || (decl[pos] != '"' && decl[pos] != '\'')) return std::nullopt;
  const std::size_t end = decl.find(decl[pos], pos + 1);
  if (end == std::string_view::npos) return std::nullopt;
  return CharsetDeclaration{pos + 1, end - pos - 1};
}

}  // namespace

std::optional<ByteOrderMark> FindByteOrderMark(std::string_view b) {
  using namespace std::string_view_literals;
  if (b.substr(0, 3) == "\xEF\xBB\xBF") return ByteOrderMark{kUtf8Bom, 3};
  // Before UTF-16LE's, which it starts with.
  if (b.substr(0, 4) == "\xFF\xFE\0\0"sv) return ByteOrderMark{kUtf32LeBom, 4};
  // The sv suffix keeps the NUL bytes; a plain literal would end at the first one.
  if (b.substr(0, 4) == "\0\0\xFE\xFF"sv) return ByteOrderMark{kUtf32BeBom, 4};
  if (b.substr(0, 2) == "\xFF\xFE") return ByteOrderMark{kUtf16LeBom, 2};
  if (b.substr(0, 2) == "\xFE\xFF") return ByteOrderMark{kUtf16BeBom, 2};
  return std::nullopt;
}

// Counts NULs by position modulo 4, after dropping a trailing partial group. "<a>" and LF in
// UTF-16LE are 8 bytes with four NULs at odd positions and none at even ones, which passes the odd
// test.
std::optional<TextEncoding> UnicodeByNulBytes(std::string_view b) {
  b = b.substr(0, b.size() / 4 * 4);
  if (b.empty()) return std::nullopt;
  std::size_t nul[4] = {};
  for (std::size_t i = 0; i < b.size(); ++i) nul[i % 4] += b[i] == '\0';
  const std::size_t units4 = b.size() / 4, units2 = b.size() / 2;
  // UTF-32 holds every character below U+10000 with two NUL bytes.
  const auto most = [&](std::size_t n) { return n * 10 >= units4 * 9; };
  // At least nine in ten units need NULs in both high bytes; the last condition keeps out input
  // that is NUL throughout.
  if (most(nul[2]) && most(nul[3]) && nul[0] < units4) return TextEncoding{"UTF-32LE"};
  if (most(nul[0]) && most(nul[1]) && nul[3] < units4) return TextEncoding{"UTF-32BE"};
  // UTF-16 has a NUL beside every ASCII character, markup included.
  const std::size_t even = nul[0] + nul[2], odd = nul[1] + nul[3];
  // NULs in at least 30% of the units on one side and at most 5% on the other.
  if (odd * 10 >= units2 * 3 && even * 20 <= units2) return kUtf16Le;
  if (even * 10 >= units2 * 3 && odd * 20 <= units2) return kUtf16Be;
  return std::nullopt;
}

bool IsIso2022JpText(std::string_view b) {
  bool escape = false;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(b[i]);
    // The scan goes on after an escape is found, since a later high byte still rules the text out.
    if (c >= 0x80) return false;
    if (c == 0x1B && i + 2 < b.size()) {
      const std::string_view seq = b.substr(i + 1, 2);
      escape = escape || seq == "$B" || seq == "$@" || seq == "(J";
    }
  }
  return escape;
}

Utf8Check CheckUtf8(std::string_view b) {
  const auto* p = reinterpret_cast<const unsigned char*>(b.data());
  const std::size_t n = b.size();
  bool ascii = true;
  std::size_t i = 0;
  while (i < n) {
    // Runs of ASCII eight bytes at a time.
    if (i + 8 <= n) {
      std::uint64_t word;
      // Copying avoids an unaligned read; the mask tests the top bit of all eight bytes at once.
      std::memcpy(&word, p + i, 8);
      if ((word & 0x8080808080808080ULL) == 0) {
        i += 8;
        continue;
      }
    }
    const unsigned char c = p[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    ascii = false;
    std::size_t len;
    unsigned char lo = 0x80, hi = 0xBF;  // the allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      // The narrowed second byte excludes overlong forms after E0 and F0, surrogates after ED and
      // values past U+10FFFF after F4.
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
    } else {
      return {false, false, i};
    }
    // The length is tested first, so no byte past the end is read. A character cut off at the end
    // makes the text invalid, with its lead byte as strayAt.
    if (i + len > n || p[i + 1] < lo || p[i + 1] > hi) return {false, false, i};
    for (std::size_t k = 2; k < len; ++k)
      if (p[i + k] < 0x80 || p[i + k] > 0xBF) return {false, false, i};
    i += len;
  }
  return {true, ascii, 0};
}

// The meta label wins over the XML one and comes back lower-cased, while the XML label keeps its
// case.
std::optional<std::string> DeclaredCharset(std::string_view bytes) {
  const std::string_view head = bytes.substr(0, kPrescanBytes);
  if (auto c = PrescanMeta(head)) {
    std::string label(head.substr(c->offset, c->length));
    for (char& ch : label) ch = Lower(static_cast<unsigned char>(ch));
    return label;
  }
  if (auto c = XmlDeclarationEncoding(head)) return std::string(head.substr(c->offset, c->length));
  return std::nullopt;
}

// The head is a prefix of bytes, so the offsets hold in the whole text. RelabelFor takes its span
// from the first and last entries and so depends on this order.
std::vector<CharsetDeclaration> CharsetDeclarations(std::string_view bytes) {
  const std::string_view head = bytes.substr(0, kPrescanBytes);
  std::vector<CharsetDeclaration> found;
  if (auto c = XmlDeclarationEncoding(head)) found.push_back(*c);
  if (auto c = PrescanMeta(head)) found.push_back(*c);
  return found;
}

}  // namespace lumbrel
