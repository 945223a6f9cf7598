#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The long kill runs of saving: SIGKILL at random moments of each save path,
# in the core tests and in the real program on a 100 MB page, each ending
# with the file old, new, or torn and put back exactly from its safe copy.
# Usage: scripts/save-kills.sh [BUILD_DIR] [KILLS]   (default build, 300)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
kills=${2:-300}
LUMBREL_SAVE_KILLS=$kills "$build/bin/lumbrel_file_tests" --gtest_filter='Paths/SaveKilled.*'
tests/e2e/kill_during_save.sh "$build/bin/lumbrel" "$kills" linked
tests/e2e/kill_during_save.sh "$build/bin/lumbrel" "$kills"
