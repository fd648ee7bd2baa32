#!/usr/bin/env bash
# The arguments run-app.sh hands to the program: host paths become Windows
# paths (absolute ones, existing or not, and relative ones that exist in the
# caller's folder), everything else passes unchanged.
#   WineArgsTest.sh <repository root>
set -uo pipefail
root="$1"
. "$root/scripts/env.sh"
. "$root/scripts/wine-args.sh"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/my protocol"
touch "$work/my protocol/smpp.apb"

failed=0
expect() {
  local what="$1" got="$2" want="$3"
  if [ "$got" != "$want" ]; then
    echo "FAILED $what: got [$got], expected [$want]"
    failed=1
  fi
}

windows() { printf 'Z:%s' "$(printf '%s' "$1" | tr / '\\')"; }

to_wine_args "$work" "/home/me/smpp.apb" "my protocol/smpp.apb" "notes.txt" "-x" "$work/my protocol/../my protocol/smpp.apb"
expect "argument count" "${#wine_args[@]}" 5
expect "an absolute path that does not exist" "${wine_args[0]}" 'Z:\home\me\smpp.apb'
expect "a relative path of the caller's folder" "${wine_args[1]}" "$(windows "$work/my protocol/smpp.apb")"
expect "a word that names nothing here" "${wine_args[2]}" "notes.txt"
expect "an option" "${wine_args[3]}" "-x"
expect "an absolute path with .. in it" "${wine_args[4]}" "$(windows "$work/my protocol/smpp.apb")"

to_wine_args "$work"
expect "no arguments" "${#wine_args[@]}" 0

[ "$failed" -eq 0 ] && echo "wine arguments: passed"
exit "$failed"
