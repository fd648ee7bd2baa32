#!/usr/bin/env bash
# Runs a GoogleTest program under Wine for ctest:
#   wine-gtest.sh [--limit SECONDS] program [arguments...]
# It passes only when the program exits with 0 and printed GoogleTest's
# summary: under Wine a program that dies (a stack overflow in a window
# procedure) can end with code 0.
# The program writes to a file, shown when it ends (or when ctest stops this
# script): a Wine helper process started by the program inherits its output,
# and with a pipe ctest would wait for that helper too.
# With --limit (a little under ctest's own timeout, which kills without a
# word), a program still running then is stopped here, and what it printed
# shows the test it hung in.
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
limit=""
if [ "${1:-}" = "--limit" ]; then
  limit="$2"
  shift 2
fi
out="$(mktemp)"
show() { cat "$out"; rm -f "$out"; }
trap 'show; exit 143' TERM INT
"$here/wine-run.sh" "$@" </dev/null >"$out" 2>&1 &
pid=$!
# Polled here rather than by a background sleeper, which would hold ctest's
# output pipe open after the test ends.
if [ -n "$limit" ]; then
  ticks=$((limit * 5))
  while kill -0 "$pid" 2>/dev/null; do
    if [ "$ticks" -le 0 ]; then
      echo "wine-gtest: still running after $limit s, stopped; the last test started above is the one that hung" >>"$out"
      kill -KILL "$pid" 2>/dev/null
      break
    fi
    ticks=$((ticks - 1))
    sleep 0.2
  done
fi
wait "$pid"
rc=$?
if [ "$rc" -eq 0 ] && ! grep -q '^\[  PASSED  \]' "$out"; then
  rc=1
  missing=1
fi
show
[ -n "${missing:-}" ] && echo "wine-gtest: the program ended without GoogleTest's summary" >&2
exit "$rc"
