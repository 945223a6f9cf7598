// SPDX-License-Identifier: GPL-3.0-or-later
// The encoding a document has on disk, as the user sees it named. The text
// the core works on is UTF-8 whatever the file holds; a file that fits no
// encoding is kept as its own bytes (Bytes). Converting lives in
// file/encoding_converter.h, deciding on open in file/encoding_detector.h.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace lumbrel {

struct TextEncoding {
  // The name shown and given to the converter ("UTF-8", "Shift_JIS", ...);
  // empty for Bytes.
  std::string name;
  // A byte-order mark starts the file (Unicode encodings only).
  bool bom = false;
  // Shift_JIS gives some characters two codes (the NEC and IBM extensions
  // and their duplicates in JIS X 0208): the codes of the file's own that
  // are not the ones written by default, sorted, so that they are written
  // back as the file had them. They do not make another encoding.
  std::vector<std::uint16_t> keptCodes = {};

  bool IsBytes() const { return name.empty(); }
  friend bool operator==(const TextEncoding& a, const TextEncoding& b) {
    return a.name == b.name && a.bom == b.bom;
  }
};
std::ostream& operator<<(std::ostream& os, const TextEncoding& e);

inline const TextEncoding kBytes{};
inline const TextEncoding kUtf8{"UTF-8"};
inline const TextEncoding kUtf8Bom{"UTF-8", true};
inline const TextEncoding kUtf16LeBom{"UTF-16LE", true};
inline const TextEncoding kUtf16BeBom{"UTF-16BE", true};
inline const TextEncoding kUtf16Le{"UTF-16LE"};
inline const TextEncoding kUtf16Be{"UTF-16BE"};
inline const TextEncoding kUtf32LeBom{"UTF-32LE", true};
inline const TextEncoding kUtf32BeBom{"UTF-32BE", true};
inline const TextEncoding kShiftJis{"Shift_JIS"};
inline const TextEncoding kEucJp{"EUC-JP"};
inline const TextEncoding kIso2022Jp{"ISO-2022-JP"};
inline const TextEncoding kWindows1252{"windows-1252"};

// What the status bar shows: "UTF-8", "UTF-8 (BOM)", "Shift_JIS", ...;
// for Bytes, that the file is kept as it is.
std::string DisplayName(const TextEncoding& e);

// The encodings the user can pick to reopen or save a document as.
const std::vector<TextEncoding>& ChoosableEncodings();

// The encoding a charset label of a page stands for, as browsers read
// labels (the encoding standard's table): case and surrounding spaces do
// not count, "iso-8859-1" and "us-ascii" are windows-1252, a UTF-16 label on
// a page that could be read to find it means UTF-8. A label outside the
// table, or one of an encoding the program does not offer (EBCDIC, Big5,
// ...), is no label at all: nullopt, as for an empty one.
std::optional<TextEncoding> EncodingForLabel(std::string_view label);

}  // namespace lumbrel
