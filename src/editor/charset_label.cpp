// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/charset_label.h"

#include <vector>

#include "editor/encoding_signs.h"

namespace lumbrel {

// Builds one edit that rewrites the page's charset labels. The first loop decides whether any
// label is unknown or names another encoding; a page without labels leaves change false, which
// keeps front() and back() off an empty vector. The second copies the text between labels
// unchanged and puts e.name in each label's place.
std::optional<LabelEdit> RelabelFor(std::string_view text, const TextEncoding& e) {
  if (e.IsBytes()) return std::nullopt;
  const std::vector<CharsetDeclaration> labels = CharsetDeclarations(text);
  bool change = false;
  for (const CharsetDeclaration& d : labels) {
    const std::optional<TextEncoding> named = EncodingForLabel(text.substr(d.offset, d.length));
    change = change || !named || named->name != e.name;
  }
  if (!change) return std::nullopt;
  const std::size_t from = labels.front().offset;
  const std::size_t to = labels.back().offset + labels.back().length;
  LabelEdit edit{from, to - from, {}, labels.size()};
  std::size_t at = from;
  for (const CharsetDeclaration& d : labels) {
    edit.text.append(text.substr(at, d.offset - at));
    edit.text += e.name;
    at = d.offset + d.length;
  }
  return edit;
}

}  // namespace lumbrel
