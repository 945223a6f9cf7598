// SPDX-License-Identifier: GPL-3.0-or-later
// A page saved in another encoding keeps declaring the one it had unless
// its labels are changed with it: the edit that makes them name the new one.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "editor/text_encoding.h"

namespace lumbrel {

// Replace `length` bytes at `offset` with `text`.
struct LabelEdit {
  std::size_t offset = 0;
  std::size_t length = 0;
  std::string text;
  std::size_t labels = 0;  // how many labels it changes (more than one spans the text between)
  friend bool operator==(const LabelEdit&, const LabelEdit&) = default;
};

// The one edit, from the first label to the last, that makes every charset
// label of the page (the XML declaration's, the meta that counts) name `e`;
// nullopt when each names it already, when the page declares none, or for
// Bytes, which has no name to write.
std::optional<LabelEdit> RelabelFor(std::string_view text, const TextEncoding& e);

}  // namespace lumbrel
