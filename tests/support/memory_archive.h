// SPDX-License-Identifier: GPL-3.0-or-later
// A LineArchive over a byte string, for running LoadText and SaveText
// without files. It can be told to fail after a number of operations.
#pragma once

#include <string>

#include "editor/html_text_file.h"

namespace lumbrel::test {

class MemoryArchive : public LineArchive {
 public:
  // Loading: reads `bytes`. Storing: starts empty; see Bytes().
  static MemoryArchive ForLoading(std::string bytes);
  static MemoryArchive ForStoring();

  bool IsLoading() const override { return m_loading; }
  bool ReadString(std::string& line) override;
  void WriteString(std::string_view bytes) override;
  bool Good() const override { return m_good; }

  // Every read or write after the first `n` fails (and the archive goes bad).
  void FailAfter(int n) { m_failAfter = n; }
  const std::string& Bytes() const { return m_bytes; }

 private:
  MemoryArchive(bool loading, std::string bytes) : m_loading(loading), m_bytes(std::move(bytes)) {}
  bool Step();

  bool m_loading;
  std::string m_bytes;
  std::size_t m_readPos = 0;
  bool m_good = true;
  int m_failAfter = -1;
  int m_done = 0;
};

}  // namespace lumbrel::test
