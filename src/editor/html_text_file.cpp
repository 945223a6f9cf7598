// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/html_text_file.h"

#include <bit>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lumbrel {

void StripLineEnd(std::string& chunk) {
  if (chunk.empty() || chunk.back() != '\n') return;
  chunk.pop_back();
  if (!chunk.empty() && chunk.back() == '\r') chunk.pop_back();
}

std::size_t ReadLineAt(std::string_view text, std::size_t pos, std::string& line) {
  const std::size_t lf = text.find('\n', pos);
  const std::size_t next = lf == std::string_view::npos ? text.size() : lf + 1;
  line.assign(text, pos, next - pos);
  StripLineEnd(line);
  return next;
}

namespace {

// The bytes LoadText adds to a piece: one for each LF without a CR before
// it, two for a last line with no line end. A piece starts a line.
std::size_t AddedBytes(std::string_view piece) {
  if (piece.empty()) return 0;
  std::size_t added = piece.back() == '\n' ? 0 : 2;
  if (piece[0] == '\n') ++added;
  const char* p = piece.data();
  std::size_t i = 1;
#if defined(__SSE2__)
  // Sixteen at a time: an LF in the block, no CR in the block one byte back.
  const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
  for (; i + 16 <= piece.size(); i += 16) {
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i - 1));
    const auto lfs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(b, lf)));
    const auto crs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(before, cr)));
    added += static_cast<std::size_t>(std::popcount(lfs & ~crs));
  }
#endif
  for (; i < piece.size(); ++i)
    if (p[i] == '\n' && p[i - 1] != '\r') ++added;
  return added;
}

}  // namespace

bool LoadsAsItIs(std::string_view text) { return AddedBytes(text) == 0; }

std::size_t LoadedSize(const TextPieces& text) {
  std::size_t size = 0;
  for (const std::string& p : text.Pieces()) size += p.size() + AddedBytes(p);
  return size;
}

std::string WithCrLf(std::string piece) {
  const std::size_t added = AddedBytes(piece);
  if (added == 0) return piece;  // every line ends in CR LF already
  std::string out, line;
  out.reserve(piece.size() + added);
  for (std::size_t pos = 0; pos < piece.size();) {
    pos = ReadLineAt(piece, pos, line);
    out += line;
    out += "\r\n";
  }
  return out;
}

LoadResult LoadText(CEditSurface& surface, LineArchive& ar) {
  const std::size_t limit = static_cast<std::size_t>(surface.GetTextLimit());
  // In pieces, as the archive may let its own go while the lines are read.
  TextPieces text;
  std::string line;
  while (ar.ReadString(line)) {
    // The added CRs can push a file that fitted on disk over the limit.
    if (text.size() + line.size() + 2 > limit) return LoadResult::TooLarge;
    text.Append(line);
    text.Append("\r\n");
  }
  if (!ar.Good()) return LoadResult::ReadFailed;
  surface.TakeText(std::move(text));
  surface.SetModify(false);
  return LoadResult::Loaded;
}

void SaveText(CEditSurface& surface, LineArchive& ar) {
  const Line n = surface.GetLineCount();
  for (Line i = 0; i < n && ar.Good(); ++i) ar.WriteString(surface.GetLine(i));
}

LoadResult Serialize(CEditSurface& surface, LineArchive& ar) {
  if (ar.IsLoading()) return LoadText(surface, ar);
  SaveText(surface, ar);
  return LoadResult::Loaded;
}

}  // namespace lumbrel
