// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/html_text_file.h"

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
  for (std::size_t lf = piece.find('\n'); lf != std::string_view::npos; lf = piece.find('\n', lf + 1))
    if (lf == 0 || piece[lf - 1] != '\r') ++added;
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
  if (AddedBytes(piece) == 0) return piece;  // every line ends in CR LF already
  std::string out, line;
  out.reserve(piece.size() + AddedBytes(piece));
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
