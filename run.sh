#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the editor and starts it, passing on any arguments (a file to open).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target lumbrel
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: start Lumbrel from a desktop session, or under a virtual X server:" >&2
  echo "  xvfb-run -s '-screen 0 1280x1024x24' $0 $*" >&2
  exit 1
fi
exec build/bin/lumbrel "$@"
