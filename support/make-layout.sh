#!/usr/bin/env bash
# Lays the support library out in a folder as the program ships it beside
# itself and copies it into every project folder:
#   lib/include/                     wendrel_type.h, wendrel_socket.h, wendrel_util.h
#   lib/bin/win32/wendrelMTD.lib     for Windows builds (mingw)
#   lib/bin/solaris/, lib/bin/redhat/  libwendrel.a for Unix builds (gcc), with
#                                    empty libsocket.a and libnsl.a, which the
#                                    generated Makefile's link lines name but
#                                    Linux does not need
#   make/Make.rules                  the rules the generated Makefile includes
# Usage: make-layout.sh <folder>
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

mkdir -p "$out/lib/include" "$out/lib/bin/win32" "$out/lib/bin/solaris" "$out/lib/bin/redhat" "$out/make"
cp "$here"/include/wendrel_*.h "$out/lib/include/"
cp "$here/make/Make.rules" "$out/make/"

archive() { # compiler, archiver, archive
  local cc=$1 ar=$2 lib=$3 src
  rm -f "$work"/*.o
  for src in "$here"/src/*.c; do
    "$cc" -O2 -Wall -Wextra -I"$here/include" -c "$src" -o "$work/$(basename "${src%.c}").o"
  done
  rm -f "$lib"
  "$ar" rcs "$lib" "$work"/*.o
}

archive gcc ar "$work/libwendrel.a"
for system in solaris redhat; do
  cp "$work/libwendrel.a" "$out/lib/bin/$system/"
  rm -f "$out/lib/bin/$system/libsocket.a" "$out/lib/bin/$system/libnsl.a"
  ar rc "$out/lib/bin/$system/libsocket.a"
  ar rc "$out/lib/bin/$system/libnsl.a"
done
archive x86_64-w64-mingw32-gcc-posix x86_64-w64-mingw32-gcc-ar-posix "$out/lib/bin/win32/wendrelMTD.lib"
