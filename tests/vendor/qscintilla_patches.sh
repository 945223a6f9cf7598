#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The vendored control is its recorded base plus the patches its README
# lists, in order, and nothing else: the patches are taken back from a copy
# of the vendored tree in reverse order, which must leave exactly the files
# of base.sha256, then applied again in order, which must give the vendored
# tree. No patch may need an offset or fuzz, and each carries a DEP-3
# header. Needs no network.
# Usage: qscintilla_patches.sh [third_party/qscintilla]
set -euo pipefail
src=$(cd "${1:-$(dirname "$0")/../../third_party/qscintilla}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# The patches in the order the README lists them, and the folder has no other.
mapfile -t listed < <(grep -o '^- `patches/[0-9]\{4\}-[^`]*\.patch`' "$src/README.md" | sed 's/^- `\(.*\)`$/\1/')
mapfile -t present < <(cd "$src" && ls patches/*.patch)
[ ${#listed[@]} -gt 0 ] || { echo "FAIL: the README lists no patch"; exit 1; }
[ "$(printf '%s\n' "${listed[@]}")" = "$(printf '%s\n' "${listed[@]}" | LC_ALL=C sort -u)" ] ||
  fail "the README lists the patches out of order or twice: ${listed[*]}"
[ "$(printf '%s\n' "${listed[@]}" | LC_ALL=C sort)" = "$(printf '%s\n' "${present[@]}" | LC_ALL=C sort)" ] ||
  fail "the README lists ${listed[*]}, the folder holds ${present[*]}"

for p in "${present[@]}"; do
  for field in Description Author Forwarded Last-Update; do
    # The header is what comes before the first diff.
    sed -n '/^\(diff \|--- \)/q;p' "$src/$p" | grep -q "^$field: ." || fail "$p has no DEP-3 $field"
  done
done

# The tree as the patches see it: our own files out, Debian's copyright back
# where Debian keeps it.
tree="$work/tree"
mkdir -p "$tree/debian"
(cd "$src" && tar -cf - --exclude=./patches --exclude=./README.md --exclude=./CMakeLists.txt \
  --exclude=./base.sha256 --exclude=./debian-copyright .) | (cd "$tree" && tar -xf -)
cp "$src/debian-copyright" "$tree/debian/copyright"
cp -r "$tree" "$work/vendored"

# $1: -R or empty; the rest: patches in the order to apply them.
apply() {
  local dir=$1 p out; shift
  for p in "$@"; do
    if ! out=$(cd "$tree" && patch -p1 $dir --batch --fuzz=0 --no-backup-if-mismatch <"$src/$p" 2>&1); then
      fail "patch $dir $p does not apply: $(grep -v '^patching file' <<<"$out" | head -5)"
      return 1
    fi
    if grep -qiE 'offset|fuzz' <<<"$out"; then
      fail "patch $dir $p needs an offset: $(grep -iE 'offset|fuzz' <<<"$out" | head -3)"
    fi
  done
}

reversed=()
for ((i = ${#listed[@]} - 1; i >= 0; i--)); do reversed+=("${listed[i]}"); done
if apply -R "${reversed[@]}"; then
  # Empty folders a taken-back new file leaves are no file of the base.
  find "$tree" -depth -type d -empty -delete
  got=$(cd "$tree" && find . -type f | sed 's|^\./||' | LC_ALL=C sort | xargs -r sha256sum)
  want=$(grep -v '^#' "$src/base.sha256")
  if [ "$got" != "$want" ]; then
    fail "the patches taken back do not leave the recorded base:"
    diff <(echo "$want") <(echo "$got") | head -20
  fi
  mkdir -p "$tree"
  if apply "" "${listed[@]}"; then
    diff -r "$work/vendored" "$tree" >"$work/diff" || fail "the patches applied to the base do not give the vendored tree: $(head -20 "$work/diff")"
  fi
fi
[ $failed -eq 0 ] && echo "PASS: ${#listed[@]} patches, in order, take the recorded base to the vendored tree"
exit $failed
