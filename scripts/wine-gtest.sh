#!/usr/bin/env bash
# Runs a GoogleTest program under Wine for ctest. It passes only when the
# program exits with 0 and printed GoogleTest's summary: under Wine a program
# that dies (a stack overflow in a window procedure) can end with code 0.
# The program writes to a file, shown when it ends (or when ctest stops this
# script): a Wine helper process started by the program inherits its output,
# and with a pipe ctest would wait for that helper too.
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="$(mktemp)"
show() { cat "$out"; rm -f "$out"; }
trap 'show; exit 143' TERM INT
"$here/wine-run.sh" "$@" </dev/null >"$out" 2>&1 &
wait $!
rc=$?
if [ "$rc" -eq 0 ] && ! grep -q '^\[  PASSED  \]' "$out"; then
  rc=1
  missing=1
fi
show
[ -n "${missing:-}" ] && echo "wine-gtest: the program ended without GoogleTest's summary" >&2
exit "$rc"
