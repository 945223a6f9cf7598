// SPDX-License-Identifier: GPL-3.0-or-later
// Deciding a file's encoding on open, and the text the core then sees.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/text_encoding.h"
#include "editor/text_pieces.h"

namespace lumbrel {

struct DecodedText {
  TextEncoding encoding;  // Bytes when no encoding gives the bytes back
  TextPieces text;        // UTF-8; for Bytes, the file's own bytes
};

// In this order: a byte-order mark (UTF-8, UTF-16, UTF-32); UTF-16 or
// UTF-32 without one, told by their NUL bytes; seven-bit bytes with
// ISO-2022-JP's escapes; valid UTF-8 (pure ASCII takes the charset the page
// declares, if any, for what is typed later); the declared charset; then
// Shift_JIS, EUC-JP and windows-1252 in the order RankedCandidates gives. A
// candidate wins only if its text encodes back to exactly the bytes (a
// declared one that does not is passed over) and, as loaded, is at most
// maxText bytes; when none does, the bytes stay as they are. Shift_JIS
// keeps the codes of the file's own for characters that have two.
DecodedText DetectAndDecode(TextPieces bytes, std::size_t maxText = SIZE_MAX);

// Shift_JIS, EUC-JP and windows-1252, best first: those a sample of the
// bytes decodes in, by how the text reads (ReadingScore), the statistical
// detector's answer first among equals; then the Japanese ones that did
// not decode the sample. windows-1252, in which any byte decodes, is among
// them only when no byte is one it leaves undefined and its text reads
// well or the detector took the bytes for European.
std::vector<TextEncoding> RankedCandidates(const TextPieces& bytes);

// The statistical detector's answer among the encodings it may give, or
// nullopt when it is unsure or names another kind of encoding.
std::optional<TextEncoding> GuessEncoding(const TextPieces& bytes);

}  // namespace lumbrel
