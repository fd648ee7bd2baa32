#!/usr/bin/env bash
# Runs the mingw preset's tests under Wine on a private Xvfb display. Extra
# arguments go to ctest (for example -R platform_tests). Xvfb and the
# wineserver started here are stopped by process id whatever the result.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
. "$here/env.sh"
cd "$here/.."

xvfb_pid=""
server_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
}
trap cleanup EXIT

. "$here/xvfb.sh"
start_xvfb || exit 1

# A persistent wineserver, primed once: otherwise ctest waits about 3 s per
# test for Wine's helpers to release the output pipe.
"$LANTROVE_WINESERVER" -k 2>/dev/null
"$LANTROVE_WINESERVER" -f -p &
server_pid=$!
"$LANTROVE_WINE" cmd /c exit </dev/null >/dev/null 2>&1

ctest --preset mingw -j "$(nproc)" "$@"
