#!/usr/bin/env bash
# Runs a GoogleTest program under Wine for ctest. It passes only when the
# program exits with 0 and printed GoogleTest's summary: under Wine a program
# that dies (a stack overflow in a window procedure) can end with code 0.
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="$(mktemp)"
trap 'rm -f "$out"' EXIT
"$here/wine-run.sh" "$@" 2>&1 | tee "$out"
rc=${PIPESTATUS[0]}
[ "$rc" -eq 0 ] || exit "$rc"
if ! grep -q '^\[  PASSED  \]' "$out"; then
  echo "wine-gtest: the program ended without GoogleTest's summary" >&2
  exit 1
fi
