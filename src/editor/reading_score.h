// SPDX-License-Identifier: GPL-3.0-or-later
// How much a decoded text reads as text people write, to choose among the
// encodings a file's bytes all decode in. Japanese script and accented
// letters inside Latin words count for; control characters, private-use
// characters and stray symbols, which a wrong encoding makes of the bytes,
// count against. Other ASCII counts nothing: it reads the same in every
// candidate.
#pragma once

#include <cstdint>
#include <string_view>

namespace lumbrel {

std::int64_t ReadingScore(std::string_view utf8);

}  // namespace lumbrel
