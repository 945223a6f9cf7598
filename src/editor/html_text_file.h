// SPDX-License-Identifier: GPL-3.0-or-later
// Loading an HTML file's lines into a text surface and saving them back.
// Both routines see the file only through a LineArchive, so they run on the
// in-memory surface with a memory archive as well as on the text control
// with the file archive (editor/ui/file_archive.h).
#pragma once

#include <string>
#include <string_view>

#include "editor/edit_surface.h"
#include "editor/text_pieces.h"

namespace lumbrel {

// A file stream that reads and writes text lines.
class LineArchive {
 public:
  virtual ~LineArchive() = default;

  virtual bool IsLoading() const = 0;
  // Reads the next line into `line` without its line end and returns true;
  // false when no byte is left (or reading failed: see Good). A line ends at
  // LF; a CR right before that LF belongs to the line end. A last line with
  // no line end is still a line.
  virtual bool ReadString(std::string& line) = 0;
  // Writes the bytes as they are, adding nothing.
  virtual void WriteString(std::string_view bytes) = 0;
  // False once a read or write has failed; the failure is sticky.
  virtual bool Good() const = 0;
};

// Drops a line's end from a chunk that a reader cut after its LF: the LF and
// a CR right before it. A chunk without LF (the last line) is left alone.
void StripLineEnd(std::string& chunk);

// Reads the line of `text` starting at `pos` as ReadString reads a line
// from a file (into `line`, without its line end) and returns where the
// next one starts.
std::size_t ReadLineAt(std::string_view text, std::size_t pos, std::string& line);

// What LoadText puts in the surface, for a text in pieces that it can be
// given piece by piece: its size, and each piece with its lines' CR LF.
std::size_t LoadedSize(const TextPieces& text);
std::string WithCrLf(std::string piece);
// True when LoadText would put in exactly these bytes: every line, the
// last one too, ends with CR LF.
bool LoadsAsItIs(std::string_view text);

enum class LoadResult {
  Loaded,
  TooLarge,    // the text with its CR LF line ends would not fit the surface's limit
  ReadFailed,  // the archive failed part-way
};

// Reads every line, gives each one CR LF, puts the whole text in with
// TakeText and clears the modified flag. Unless Loaded, the surface is left
// exactly as it was: a text is never cut to fit.
LoadResult LoadText(CEditSurface& surface, LineArchive& ar);

// Writes each line exactly as GetLine returns it, nothing between, so the
// file is the text byte for byte. The modified flag is not touched; whether
// the bytes reached the file is the archive's to tell (Good, and the commit
// of the file archive).
void SaveText(CEditSurface& surface, LineArchive& ar);

// Either routine, as the archive's direction says. Storing always returns
// Loaded.
LoadResult Serialize(CEditSurface& surface, LineArchive& ar);

}  // namespace lumbrel
