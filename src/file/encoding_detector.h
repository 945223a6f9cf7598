// SPDX-License-Identifier: GPL-3.0-or-later
// Deciding a file's encoding on open, and the text the core then sees.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "editor/text_encoding.h"
#include "editor/text_pieces.h"

namespace lumbrel {

struct DecodedText {
  TextEncoding encoding;  // Bytes when no encoding gives the bytes back
  TextPieces text;        // UTF-8; for Bytes, the file's own bytes
};

// In this order: a byte-order mark; seven-bit bytes with ISO-2022-JP's
// escapes; valid UTF-8 (pure ASCII takes the charset the page declares, if
// any, for what is typed later); the declared charset; the statistical
// detector, whose answer counts only as Shift_JIS, EUC-JP, ISO-2022-JP or
// the 8-bit fallback windows-1252, which it gives for short Japanese text
// too, so then Shift_JIS and EUC-JP are tried first. A candidate wins only
// if its text encodes back to exactly the bytes (a declared one that does
// not is passed over); when none does, the bytes stay as they are.
DecodedText DetectAndDecode(TextPieces bytes);

// The statistical detector's answer among the encodings it may give, or
// nullopt when it is unsure or names another kind of encoding.
std::optional<TextEncoding> GuessEncoding(const TextPieces& bytes);

}  // namespace lumbrel
