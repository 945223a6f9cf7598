// SPDX-License-Identifier: GPL-3.0-or-later
// Line ends as documents keep them: every CR LF, lone CR or lone LF becomes
// CR LF (pasted text, so files stay CR LF). And the line ends a document is
// written with: inside, the text's lines end CR LF as loading makes them;
// at the file's edge a document whose file had LF line ends only gets LF
// back, and one opened as its bytes is written as exactly its bytes.
#pragma once

#include <string>
#include <string_view>

#include "editor/text_pieces.h"

namespace lumbrel {

std::string WithCrLfLineEnds(std::string_view in);

enum class LineEndMode {
  CrLf,  // the lines are written as they are, CR LF (new documents, CR LF or mixed files)
  Lf,    // each CR LF is written as LF
  AsIs,  // the text is the file's bytes, line ends and all: nothing is changed
};

// What the status bar shows: "CRLF", "LF"; empty for AsIs.
std::string_view LineEndModeName(LineEndMode mode);

// The mode of a file's text (decoded, before loading adds CR LF): LF when
// it has an LF and none with a CR before it, else CR LF. A CR not before
// an LF is a byte of its line, not a line end.
LineEndMode LineEndModeOf(const TextPieces& text);
LineEndMode LineEndModeOf(std::string_view text);

// The text as it is written to the file in `mode`.
std::string ForLineEndMode(std::string text, LineEndMode mode);

}  // namespace lumbrel
