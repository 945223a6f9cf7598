// SPDX-License-Identifier: GPL-3.0-or-later
// Line archives over text in memory: on open, the file's text once decoded
// is read line by line as from the file; on save, the lines are collected
// to be encoded before anything reaches the file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "editor/html_text_file.h"
#include "editor/text_pieces.h"

namespace lumbrel {

class TextLoadArchive : public LineArchive {
 public:
  // Each piece of the text is let go once its lines are read, while the
  // reader puts the lines together: a large file is not held twice over.
  explicit TextLoadArchive(TextPieces text) : m_text(std::move(text)) {}

  bool IsLoading() const override { return true; }
  bool ReadString(std::string& line) override;
  void WriteString(std::string_view) override {}
  bool Good() const override { return true; }

 private:
  TextPieces m_text;
  std::string m_piece;  // the piece being read, taken from m_text
  std::size_t m_pos = 0;
};

class TextStoreArchive : public LineArchive {
 public:
  bool IsLoading() const override { return false; }
  bool ReadString(std::string&) override { return false; }
  void WriteString(std::string_view bytes) override { m_text += bytes; }
  bool Good() const override { return true; }

  const std::string& Text() const { return m_text; }
  std::string TakeText() { return std::move(m_text); }

 private:
  std::string m_text;
};

}  // namespace lumbrel
