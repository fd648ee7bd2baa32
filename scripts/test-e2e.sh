#!/usr/bin/env bash
# The end-to-end suite: the packaged program of the mingw build driven with
# real input, three times in a row; every run must pass. Builds nothing:
# run it after `cmake --build --preset mingw`. Each run gets a fresh Wine
# prefix (a virtual desktop, Wine's own fonts) under build/mingw/e2e, and all
# runs share one private Xvfb display. Extra arguments name scenarios.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
. "$here/env.sh"
cd "$here/.."

build="$PWD/build/mingw"
program="$build/app/Lantrove.exe"
driver="$build/tests/e2e/lantrove_e2e.exe"
runs="${LANTROVE_E2E_RUNS:-3}"
for f in "$program" "$driver"; do
  if [ ! -f "$f" ]; then
    echo "missing $f: build the mingw preset first" >&2
    exit 1
  fi
done

xvfb_pid=""
server_pid=""
dir=""
# A scenario makes a folder immutable (chattr +i) to play a read-only one and
# clears the flag itself; a run that ended abnormally may leave it, and rm
# cannot remove such a folder.
thaw() {
  [ -n "$1" ] && [ -d "$1/prefix/drive_c/e2e" ] &&
    find "$1/prefix/drive_c/e2e" -type d -exec chattr -i {} + 2>/dev/null
  return 0
}
stop_server() {
  if [ -n "$server_pid" ]; then
    "$LANTROVE_WINESERVER" -k 2>/dev/null
    wait "$server_pid" 2>/dev/null
    server_pid=""
  fi
}
cleanup() {
  stop_server
  thaw "$dir"
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
}
trap cleanup EXIT

. "$here/xvfb.sh"
start_xvfb || exit 1

winpath() { printf 'Z:%s' "$(printf '%s' "$1" | tr / '\\')"; }

# A new prefix: a virtual desktop of fixed size, so that no window manager
# is needed and every run sees the same screen; Wine's own fonts, so that
# dialogs measure the same; 96 dots an inch.
make_prefix() {
  local prefix="$1"
  rm -rf "$prefix"
  mkdir -p "$prefix"
  WINEPREFIX="$prefix" "$LANTROVE_WINE" wineboot -u >/dev/null 2>&1 || return 1
  mkdir -p "$prefix/drive_c/windows/Fonts"
  cp /usr/share/wine/fonts/*.ttf /usr/share/wine/fonts/*.fon "$prefix/drive_c/windows/Fonts/" 2>/dev/null
  cat >"$prefix/drive_c/e2e.reg" <<'EOF'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\Explorer]
"Desktop"="Default"

[HKEY_CURRENT_USER\Software\Wine\Explorer\Desktops]
"Default"="1024x768"

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"

[HKEY_CURRENT_USER\Control Panel\Desktop]
"LogPixels"=dword:00000060
EOF
  WINEPREFIX="$prefix" "$LANTROVE_WINE" regedit /S 'C:\e2e.reg' >/dev/null 2>&1 || return 1
  WINEPREFIX="$prefix" "$LANTROVE_WINESERVER" -w
}

failed=0
start_all=$(date +%s)
template="$build/e2e/prefix"
# LANTROVE_E2E_REUSE_PREFIX=1 keeps the prefix of an earlier call (while
# writing scenarios); the suite itself always makes it anew.
if [ "${LANTROVE_E2E_REUSE_PREFIX:-0}" = 1 ] && [ -f "$template/system.reg" ]; then
  :
elif ! make_prefix "$template"; then
  echo "could not make the Wine prefix $template" >&2
  exit 1
fi
echo "=== e2e: prefix made in $(( $(date +%s) - start_all )) s"
for run in $(seq "$runs"); do
  dir="$build/e2e/run$run"
  thaw "$dir"
  rm -rf "$dir"
  mkdir -p "$dir/pictures"
  export WINEPREFIX="$dir/prefix"
  started=$(date +%s)
  cp -a "$template" "$WINEPREFIX"
  "$LANTROVE_WINESERVER" -f -p &
  server_pid=$!
  # A guard against a hung run, well above the whole suite's time on a
  # loaded machine (about ten minutes).
  timeout "${LANTROVE_E2E_TIMEOUT:-1800}" "$LANTROVE_WINE" "$driver" "$(winpath "$program")" 'C:\e2e' "$(winpath "$dir/pictures")" "$@" \
    </dev/null 2>"$dir/wine.log" | tee "$dir/driver.log"
  rc=${PIPESTATUS[0]}
  stop_server
  thaw "$dir"
  echo "=== e2e run $run: exit $rc in $(( $(date +%s) - started )) s"
  if [ "$rc" -ne 0 ]; then
    failed=1
    break
  fi
done
echo "=== e2e: $([ $failed -eq 0 ] && echo passed || echo FAILED) in $(( $(date +%s) - start_all )) s"
exit $failed
