// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/line_ends.h"

namespace lumbrel {

// Turns line ends into CR LF, tells from a text's LFs which line ends its file is written with,
// and turns CR LF into LF for writing. Both LineEndModeOf overloads gather into one LfCount
// through Count, piece by piece or all at once, and ModeOf decides from it; ForLineEndMode then
// applies the mode.
std::string WithCrLfLineEnds(std::string_view in) {
  std::string out;
  out.reserve(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (in[i] == '\r') {
      out += "\r\n";
      if (i + 1 < in.size() && in[i + 1] == '\n') ++i;
    } else if (in[i] == '\n') {
      out += "\r\n";
    } else {
      out += in[i];
    }
  }
  return out;
}

std::string_view LineEndModeName(LineEndMode mode) {
  switch (mode) {
    case LineEndMode::CrLf:
      return "CRLF";
    case LineEndMode::Lf:
      return "LF";
    case LineEndMode::AsIs:
      break;
  }
  return {};
}

namespace {

struct LfCount {
  bool lf = false;
  bool crLf = false;
};

void Count(std::string_view text, LfCount& count) {
  // One LF with a CR before it settles the mode, so the search stops there, and later pieces are
  // not searched either.
  for (std::size_t lf = text.find('\n'); lf != std::string_view::npos && !count.crLf; lf = text.find('\n', lf + 1)) {
    count.lf = true;
    count.crLf = lf > 0 && text[lf - 1] == '\r';
  }
}

LineEndMode ModeOf(const LfCount& count) { return count.lf && !count.crLf ? LineEndMode::Lf : LineEndMode::CrLf; }

}  // namespace

LineEndMode LineEndModeOf(const TextPieces& text) {
  // A piece ends just after an LF, so a CR LF is never cut in two.
  LfCount count;
  for (const std::string& p : text.Pieces()) Count(p, count);
  return ModeOf(count);
}

LineEndMode LineEndModeOf(std::string_view text) {
  LfCount count;
  Count(text, count);
  return ModeOf(count);
}

std::string ForLineEndMode(std::string text, LineEndMode mode) {
  if (mode != LineEndMode::Lf) return text;
  // Compacts in place: out never passes i, so no unread byte is overwritten. "a\r\nb" becomes
  // "a\nb", cut to 3 bytes.
  std::size_t out = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    text[out++] = text[i];
  }
  text.resize(out);
  return text;
}

}  // namespace lumbrel
