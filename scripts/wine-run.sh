#!/usr/bin/env bash
# Runs a Windows program under the project's Wine prefix; the exit code is the
# program's. Used by ctest as the cross-compiling emulator.
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
. "$here/env.sh"
exec "$LANTROVE_WINE" "$@"
