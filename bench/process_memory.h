// SPDX-License-Identifier: GPL-3.0-or-later
// The process's own memory figures, for benchmarks that measure a peak in a
// child process of their own.
#pragma once

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace lumbrel {

// kB from /proc/self/status, e.g. "VmHWM:" or "VmRSS:"; -1 when absent.
inline long StatusKb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
  return -1;
}

}  // namespace lumbrel
