#!/usr/bin/env bash
# Set-up, a build of the whole program for Windows, and a start of it under
# Wine. Without a DISPLAY the program runs on a private Xvfb display. Host
# paths among the arguments reach the program as Windows paths.
set -euo pipefail
caller="$PWD"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cd "$here/.."
. scripts/env.sh
. scripts/wine-args.sh

bash scripts/setup.sh
cmake --preset mingw >/dev/null
cmake --build --preset mingw -j "$(nproc)"

exe=build/mingw/app/Lantrove.exe
if [ ! -f "$exe" ]; then
  echo "Built everything, but $exe is missing." >&2
  exit 1
fi

xvfb_pid=""
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null' EXIT
if [ -z "${DISPLAY:-}" ]; then
  . scripts/xvfb.sh
  start_xvfb
  echo "No DISPLAY: running on the private display $DISPLAY." >&2
fi
to_wine_args "$caller" "$@"
"$LANTROVE_WINE" "$exe" "${wine_args[@]}"
