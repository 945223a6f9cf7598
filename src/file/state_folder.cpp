// SPDX-License-Identifier: GPL-3.0-or-later
#include "file/state_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace lumbrel {

namespace {

// Puts together the path of the program's state folder, without making it or looking whether it
// exists. HomeFolder and ProgramName each end in a fixed fallback, so a path comes out even with
// no environment and no /proc.
std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "/";
}

// The running program file's name without its extension.
std::string ProgramName() {
  char buf[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf);
  std::string name = n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
  name = name.substr(name.rfind('/') + 1);
  // Cuts at the last dot, unless it is the first character: "app.1.bin" gives "app.1", while
  // ".app" stays as it is.
  if (const std::size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.resize(dot);
  return name.empty() ? "lumbrel" : name;
}

}  // namespace

std::string ProgramStateFolder() {
  const char* env = std::getenv("XDG_STATE_HOME");
  std::string state = env && env[0] == '/' ? std::string(env) : HomeFolder() + "/.local/state";
  return state + "/" + ProgramName();
}

}  // namespace lumbrel
