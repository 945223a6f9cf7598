#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds everything and runs every test: the core and Qt tests, the core
# tests again under AddressSanitizer and UndefinedBehaviorSanitizer, and the
# end-to-end tests of the real program under Xvfb.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
jobs=$(nproc)

# -Werror for the project's own code here only: LUMBREL_WERROR=OFF turns it off.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMBREL_WERROR=ON >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DLUMBREL_SANITIZE=ON \
  -DLUMBREL_BUILD_UI=OFF -DLUMBREL_BUILD_BENCH=OFF >/dev/null
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j"$jobs"

if [ -x tests/e2e/run.sh ] && [ -x build/bin/lumbrel ]; then
  tests/e2e/run.sh build/bin/lumbrel
fi

# The install and the Debian package (the package only as root or with sudo).
scripts/test-install.sh build
