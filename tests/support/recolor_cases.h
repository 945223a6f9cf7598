// SPDX-License-Identifier: GPL-3.0-or-later
// The full recolour as a table of cases: a text and the style every byte has
// afterwards, one letter a byte: B tag, R value, G comment, T text (spaces
// between letters only group them). The same table runs on any surface: the
// in-memory one in the core tests, the Qt control for parity.
#pragma once

#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "editor/edit_surface.h"

namespace lumbrel::test {

struct RecolorCase {
  const char* name;  // a test name: letters and digits only
  std::string_view text;
  const char* styles;
};

std::span<const RecolorCase> RecolorCases();

// "BBR T" -> {Tag, Tag, Value, Text}; throws on any other letter.
std::vector<StyleId> ParseStyleLetters(std::string_view letters);

void PrintTo(const RecolorCase& c, std::ostream* os);

}  // namespace lumbrel::test
