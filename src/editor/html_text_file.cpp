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
