// SPDX-License-Identifier: GPL-3.0-or-later
// What a file's bytes say about their encoding before any converter is
// asked: a byte-order mark, ISO-2022-JP's escapes, whether the bytes are
// UTF-8 (or only ASCII), and the charset the page declares.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/text_encoding.h"

namespace lumbrel {

struct ByteOrderMark {
  TextEncoding encoding;  // UTF-8, UTF-16LE, UTF-16BE, UTF-32LE or UTF-32BE, with bom set
  std::size_t length = 0;
};
std::optional<ByteOrderMark> FindByteOrderMark(std::string_view bytes);

// UTF-16 or UTF-32 without a mark, told from a file's first bytes by where
// their NUL bytes stand: such text has NULs beside nearly every ASCII
// character, which no 8-bit text and no UTF-8 page has. Without a mark.
std::optional<TextEncoding> UnicodeByNulBytes(std::string_view head);

// Seven-bit bytes holding at least one of ISO-2022-JP's escapes into JIS X
// 0208 or JIS-Roman (ESC $ B, ESC $ @, ESC ( J).
bool IsIso2022JpText(std::string_view bytes);

struct Utf8Check {
  bool valid = false;  // well-formed UTF-8: no overlong forms, surrogates or values past U+10FFFF
  bool ascii = false;  // no byte at or above 0x80
  std::size_t strayAt = 0;  // when not valid: the first byte that starts no UTF-8 character
};
Utf8Check CheckUtf8(std::string_view bytes);

// The charset label the page declares: the HTML standard's prescan of the
// first 1024 bytes for <meta charset> or <meta http-equiv="Content-Type"
// content="...charset=...">, else the encoding of an XML declaration at
// the start. The label as written; nullopt when none is declared.
std::optional<std::string> DeclaredCharset(std::string_view bytes);

// Where a label the page declares is written: its bytes, between any quotes.
struct CharsetDeclaration {
  std::size_t offset = 0;
  std::size_t length = 0;
  friend bool operator==(const CharsetDeclaration&, const CharsetDeclaration&) = default;
};
// Every label that names the page's encoding, as DeclaredCharset finds
// them, in the order they are written: the XML declaration's encoding, and
// the meta that counts. Empty when the page declares none.
std::vector<CharsetDeclaration> CharsetDeclarations(std::string_view bytes);

}  // namespace lumbrel
