// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/text_encoding.h"

#include <algorithm>
#include <cctype>

namespace lumbrel {

namespace {

struct LabelEntry {
  const char* label;
  const TextEncoding* encoding;
};

// Lower-case labels of the encodings the program names itself.
const LabelEntry kLabels[] = {
    {"utf-8", &kUtf8},           {"utf8", &kUtf8},
    {"unicode-1-1-utf-8", &kUtf8}, {"unicode20utf8", &kUtf8},
    {"x-unicode20utf8", &kUtf8}, {"utf-16", &kUtf8},
    {"utf-16le", &kUtf8},        {"utf-16be", &kUtf8},
    {"unicode", &kUtf8},         {"unicodefeff", &kUtf8},
    {"ucs-2", &kUtf8},           {"iso-10646-ucs-2", &kUtf8},
    {"shift_jis", &kShiftJis},   {"shift-jis", &kShiftJis},
    {"sjis", &kShiftJis},        {"x-sjis", &kShiftJis},
    {"ms_kanji", &kShiftJis},    {"csshiftjis", &kShiftJis},
    {"windows-31j", &kShiftJis}, {"cp932", &kShiftJis},
    {"ms932", &kShiftJis},       {"windows-932", &kShiftJis},
    {"euc-jp", &kEucJp},         {"x-euc-jp", &kEucJp},
    {"cseucpkdfmtjapanese", &kEucJp}, {"eucjp", &kEucJp},
    {"iso-2022-jp", &kIso2022Jp}, {"csiso2022jp", &kIso2022Jp},
    {"windows-1252", &kWindows1252}, {"cp1252", &kWindows1252},
    {"x-cp1252", &kWindows1252}, {"iso-8859-1", &kWindows1252},
    {"iso8859-1", &kWindows1252}, {"iso_8859-1", &kWindows1252},
    {"iso88591", &kWindows1252}, {"iso_8859-1:1987", &kWindows1252},
    {"latin1", &kWindows1252},   {"l1", &kWindows1252},
    {"iso-ir-100", &kWindows1252}, {"ibm819", &kWindows1252},
    {"cp819", &kWindows1252},    {"csisolatin1", &kWindows1252},
    {"us-ascii", &kWindows1252}, {"ascii", &kWindows1252},
    {"ansi_x3.4-1968", &kWindows1252}, {"x-user-defined", &kWindows1252},
};

bool IsLabelSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

}  // namespace

std::ostream& operator<<(std::ostream& os, const TextEncoding& e) { return os << DisplayName(e); }

std::string DisplayName(const TextEncoding& e) {
  if (e.IsBytes()) return "バイト列のまま";
  return e.bom ? e.name + " (BOM)" : e.name;
}

const std::vector<TextEncoding>& ChoosableEncodings() {
  static const std::vector<TextEncoding> list = {kShiftJis,   kEucJp,       kIso2022Jp,   kUtf8,
                                                 kUtf8Bom,    kUtf16LeBom,  kUtf16BeBom,  kWindows1252};
  return list;
}

std::optional<TextEncoding> EncodingForLabel(std::string_view label) {
  while (!label.empty() && IsLabelSpace(label.front())) label.remove_prefix(1);
  while (!label.empty() && IsLabelSpace(label.back())) label.remove_suffix(1);
  if (label.empty()) return std::nullopt;
  std::string lower(label);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const LabelEntry& e : kLabels)
    if (lower == e.label) return *e.encoding;
  return TextEncoding{std::string(label)};
}

}  // namespace lumbrel
