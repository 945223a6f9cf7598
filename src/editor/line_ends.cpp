// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/line_ends.h"

namespace lumbrel {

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

}  // namespace lumbrel
