// SPDX-License-Identifier: GPL-3.0-or-later
// Shift_JIS as Windows-31J gives some characters two codes: the NEC-selected
// IBM extensions (0xED40..0xEEFC) repeat the IBM extensions (0xFA40..), and
// NEC's row 13 repeats nine symbols of JIS X 0208 (0x8790 and 0x81E0 are
// both ≒). The converter writes each such character with one code; a file
// may use the other, and saving it must give it back.
#pragma once

#include <cstdint>
#include <optional>

#include "editor/text_encoding.h"
#include "editor/text_pieces.h"

namespace lumbrel {

// The character (a code point) of a code the converter does not write by
// default; nullopt for every other code.
std::optional<char32_t> OtherCodeCharacter(std::uint16_t code);

// For Shift_JIS, `e` with keptCodes set to the codes of that kind the bytes
// use; any other encoding as it is. The bytes need not be valid.
TextEncoding WithFileCodes(const TextEncoding& e, const TextPieces& bytes);

}  // namespace lumbrel
