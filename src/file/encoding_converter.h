// SPDX-License-Identifier: GPL-3.0-or-later
// Conversions between a document's text, UTF-8 as the core sees it, and its
// bytes on disk, through ICU's converters. A decoding counts only when
// encoding the text back gives exactly the bytes, so opening and saving
// never changes a byte the user did not touch.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "editor/text_encoding.h"
#include "editor/text_pieces.h"

namespace lumbrel {

// Whether there is a converter for the encoding (Bytes always has one).
bool IsKnownEncoding(const TextEncoding& e);

// The bytes as UTF-8 text, when encoding that text back in `e` gives
// exactly `bytes`; nullopt otherwise, or when `e` has no converter. Bytes
// gives the bytes themselves; a BOM encoding needs its mark, which is not
// part of the text.
std::optional<std::string> DecodeExactly(std::string_view bytes, const TextEncoding& e);
// The same for bytes in pieces, decoded where they are: each piece of bytes
// is let go once its text is made, so a large file's bytes and its text are
// never both held whole. True when the pieces then hold the text; false when
// they do not decode exactly, and then they hold the bytes again, the same
// pieces byte for byte (made again from the text decoded so far, which
// encodes back to exactly them).
bool DecodeInPlace(TextPieces& pieces, const TextEncoding& e);

// Pieces of text made their bytes again, each where it is: undoes a
// DecodeInPlace that succeeded.
void EncodeInPlace(TextPieces& pieces, const TextEncoding& e);

// The first piece of a text that an encoding cannot hold.
struct Unencodable {
  std::size_t offset = 0;  // byte offset into the text
  std::string character;   // its UTF-8 bytes, or the one byte that is not UTF-8
  friend bool operator==(const Unencodable&, const Unencodable&) = default;
};

struct EncodedText {
  std::string bytes;                       // empty when unencodable is set
  std::optional<Unencodable> unencodable;  // nothing is replaced or dropped
};

// The text's bytes in `e`, with its BOM if it has one. Bytes and UTF-8
// write the text as it is, stray bytes included; any other encoding stops
// at the first character it cannot hold.
EncodedText Encode(std::string_view text, const TextEncoding& e);

}  // namespace lumbrel
