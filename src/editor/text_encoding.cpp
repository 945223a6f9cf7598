// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/text_encoding.h"

#include <algorithm>
#include <cctype>

#include "res/program_texts.h"

namespace lumbrel {

namespace {

// Names encodings for the user and finds the encoding a charset label stands for. A label is
// trimmed, lower-cased and compared whole with a fixed table, whose rows point at the shared
// constants of the header; the caller gets a copy of the match. Since only the label is
// lower-cased, a table row with a capital letter would never match.
struct LabelEntry {
  const char* label;
  const TextEncoding* encoding;
};

// The encoding standard's labels, lower-case, of the encodings the program
// offers; no other label counts.
const LabelEntry kLabels[] = {
    {"unicode-1-1-utf-8", &kUtf8}, {"unicode11utf8", &kUtf8}, {"unicode20utf8", &kUtf8},
    {"utf-8", &kUtf8}, {"utf8", &kUtf8}, {"x-unicode20utf8", &kUtf8},
    // UTF-16 found by reading the page as ASCII: it is not UTF-16.
    {"unicodefffe", &kUtf8}, {"utf-16be", &kUtf8}, {"csunicode", &kUtf8}, {"iso-10646-ucs-2", &kUtf8},
    {"ucs-2", &kUtf8}, {"unicode", &kUtf8}, {"unicodefeff", &kUtf8}, {"utf-16", &kUtf8},
    {"utf-16le", &kUtf8},
    {"csshiftjis", &kShiftJis}, {"ms932", &kShiftJis}, {"ms_kanji", &kShiftJis},
    {"shift-jis", &kShiftJis}, {"shift_jis", &kShiftJis}, {"sjis", &kShiftJis},
    {"windows-31j", &kShiftJis}, {"x-sjis", &kShiftJis},
    {"cseucpkdfmtjapanese", &kEucJp}, {"euc-jp", &kEucJp}, {"x-euc-jp", &kEucJp},
    {"csiso2022jp", &kIso2022Jp}, {"iso-2022-jp", &kIso2022Jp},
    {"ansi_x3.4-1968", &kWindows1252}, {"ascii", &kWindows1252}, {"cp1252", &kWindows1252},
    {"cp819", &kWindows1252}, {"csisolatin1", &kWindows1252}, {"ibm819", &kWindows1252},
    {"iso-8859-1", &kWindows1252}, {"iso-ir-100", &kWindows1252}, {"iso8859-1", &kWindows1252},
    {"iso88591", &kWindows1252}, {"iso_8859-1", &kWindows1252}, {"iso_8859-1:1987", &kWindows1252},
    {"l1", &kWindows1252}, {"latin1", &kWindows1252}, {"us-ascii", &kWindows1252},
    {"windows-1252", &kWindows1252}, {"x-cp1252", &kWindows1252},
};

// Vertical tab is not among these, and spaces inside a label are left alone, so "utf 8" finds
// nothing.
bool IsLabelSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

}  // namespace

std::ostream& operator<<(std::ostream& os, const TextEncoding& e) { return os << DisplayName(e); }

std::string DisplayName(const TextEncoding& e) {
  // Bytes has an empty name, so it needs a text of its own here.
  if (e.IsBytes()) return std::string(RawText(ProgramText::KeptAsBytes));
  return e.bom ? e.name + " (BOM)" : e.name;
}

const std::vector<TextEncoding>& ChoosableEncodings() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::vector<TextEncoding> list = {kShiftJis,   kEucJp,       kIso2022Jp,   kUtf8,
                                                 kUtf8Bom,    kUtf16LeBom,  kUtf16BeBom,  kWindows1252};
  return list;
}

std::optional<TextEncoding> EncodingForLabel(std::string_view label) {
  while (!label.empty() && IsLabelSpace(label.front())) label.remove_prefix(1);
  while (!label.empty() && IsLabelSpace(label.back())) label.remove_suffix(1);
  if (label.empty()) return std::nullopt;
  std::string lower(label);
  // The unsigned char parameter matters: std::tolower is undefined for the negative values a plain
  // char above 0x7F can have.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // For example " UTF-16LE\n" is "utf-16le" by now and gives kUtf8, without a BOM.
  for (const LabelEntry& e : kLabels)
    if (lower == e.label) return *e.encoding;
  return std::nullopt;
}

}  // namespace lumbrel
