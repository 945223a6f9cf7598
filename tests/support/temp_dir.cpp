// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/temp_dir.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <random>
#include <stdexcept>

namespace lumbrel::test {

// Gives tests real directories and files, and a current directory that is put back afterwards.
// TempDir and ScopedCurrentDir do their work in the constructor, which throws on failure, and undo
// it in the destructor through an error_code, so that cleaning up reports no error.
TempDir::TempDir() {
  static std::atomic<unsigned> counter{0};
  std::random_device random;
  const auto base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    m_path = base / ("lumbrel-test-" + std::to_string(::getpid()) + "-" +
                     std::to_string(counter++) + "-" + std::to_string(random()));
    // False means the name already exists; that directory is left alone and the next attempt draws
    // a new name.
    if (std::filesystem::create_directory(m_path)) return;
  }
  throw std::runtime_error("no fresh temp directory under " + base.string());
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(m_path, ec);
}

void TempDir::Write(const std::string& name, std::string_view bytes) const {
  std::ofstream out(m_path / name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + (m_path / name).string());
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "<missing>";
  std::ostringstream out;
  // An empty file sets the failbit on out, but str() still gives "", which stays distinct from
  // "<missing>".
  out << in.rdbuf();
  return out.str();
}

void OverwriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The old directory is read in the initialiser, before the body leaves it.
ScopedCurrentDir::ScopedCurrentDir(const std::filesystem::path& dir)
    : m_previous(std::filesystem::current_path()) {
  std::filesystem::current_path(dir);
}

ScopedCurrentDir::~ScopedCurrentDir() {
  std::error_code ec;
  std::filesystem::current_path(m_previous, ec);
}

}  // namespace lumbrel::test
