#!/usr/bin/env bash
# Makes a Debian 12 machine ready to build and test Lantrove. Idempotent: every
# step checks first and skips what is already there.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=env.sh
. "$here/env.sh"

as_root() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }
log() { printf '[setup] %s\n' "$*"; }

packages=(
  g++ gcc cmake ninja-build make pkg-config dpkg-dev
  clang libclang-rt-14-dev
  libexpat1-dev libpng-dev zlib1g-dev googletest libgtest-dev libgmock-dev libbenchmark-dev
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-x86-64-dev binutils-mingw-w64-x86-64
  wine wine64 xvfb xauth fonts-wine
)

install_packages() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -eq 0 ]; then log "Debian packages: present"; return; fi
  log "Debian packages: installing ${missing[*]}"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Debian's source packages, from the repository the machine already uses, so
# that the mingw dependencies are built from Debian's sources with its patches.
ensure_deb_src() {
  if apt-cache showsrc expat 2>/dev/null | grep -q '^Package: expat'; then return; fi
  local uri
  uri=$(grep -hs '^URIs:' /etc/apt/sources.list.d/*.sources | grep -v security | awk '{print $2}' | head -1)
  [ -n "$uri" ] || uri=$(grep -hs '^deb ' /etc/apt/sources.list | grep -v security | awk '{print $2}' | head -1)
  [ -n "$uri" ] || uri=http://deb.debian.org/debian
  log "adding a deb-src entry for $uri bookworm"
  as_root tee /etc/apt/sources.list.d/lantrove-deb-src.sources >/dev/null <<SRC
Types: deb-src
URIs: $uri
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
}

build_mingw_deps() {
  if [ -f "$LANTROVE_DEPS/.complete" ]; then log "mingw dependencies: present in $LANTROVE_DEPS"; return; fi
  ensure_deb_src
  local work="$LANTROVE_CACHE/build-deps.$$"
  local prefix="$LANTROVE_DEPS.partial"
  rm -rf "$work" "$prefix"; mkdir -p "$work" "$prefix"
  trap 'rm -rf "$work"' RETURN
  local tc="$here/../cmake/mingw-toolchain.cmake"
  local cm=(cmake -G Ninja -DCMAKE_TOOLCHAIN_FILE="$tc" -DCMAKE_BUILD_TYPE=Release
            -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix")
  ( cd "$work" && apt-get source --download-only -qq expat zlib libpng1.6 benchmark >/dev/null )
  ( cd "$work" && for d in *.dsc; do dpkg-source -x "$d" >/dev/null; done )

  log "building expat for mingw"
  local ex; ex=$(ls -d "$work"/expat-*/ | head -1)
  local exsrc="$ex"; [ -f "$ex/expat/CMakeLists.txt" ] && exsrc="$ex/expat"
  # Debian's security patch tests "XML_DTD == 1"; the template defines it empty.
  sed -i 's/#cmakedefine XML_DTD$/#cmakedefine XML_DTD 1/; s/#cmakedefine XML_NS$/#cmakedefine XML_NS 1/' \
      "$exsrc/expat_config.h.cmake"
  "${cm[@]}" -S "$exsrc" -B "$work/b-expat" -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TESTS=OFF \
      -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_DOCS=OFF >/dev/null
  cmake --build "$work/b-expat" --target install >/dev/null

  log "building zlib for mingw"
  local zl; zl=$(ls -d "$work"/zlib-*/ | head -1)
  "${cm[@]}" -S "$zl" -B "$work/b-zlib" >/dev/null
  cmake --build "$work/b-zlib" --target zlibstatic >/dev/null
  mkdir -p "$prefix/lib" "$prefix/include"
  cp "$work/b-zlib/libzlibstatic.a" "$prefix/lib/libz.a"
  cp "$zl/zlib.h" "$work/b-zlib/zconf.h" "$prefix/include/"

  log "building libpng for mingw"
  local pn; pn=$(ls -d "$work"/libpng1.6-*/ | head -1)
  "${cm[@]}" -S "$pn" -B "$work/b-png" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
      -DPNG_EXECUTABLES=OFF -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" >/dev/null
  cmake --build "$work/b-png" --target install >/dev/null

  log "building GoogleTest for mingw"
  "${cm[@]}" -S /usr/src/googletest -B "$work/b-gtest" -DBUILD_SHARED_LIBS=OFF -DBUILD_GMOCK=ON \
      -DINSTALL_GTEST=ON >/dev/null
  cmake --build "$work/b-gtest" --target install >/dev/null

  log "building Google Benchmark for mingw"
  local bm; bm=$(ls -d "$work"/benchmark-*/ | head -1)
  local bmver; bmver=$(basename "$bm"); bmver=${bmver#benchmark-}
  # Debian's patch stops the version being read from git tags, so it is given
  # here, and -Werror is off, as in Debian's own build. The library links
  # shlwapi on Windows by itself. A cross build cannot run its feature checks,
  # so the two this compiler has are stated.
  "${cm[@]}" -S "$bm" -B "$work/b-bench" -DGIT_VERSION="$bmver" -DBUILD_SHARED_LIBS=OFF \
      -DBENCHMARK_ENABLE_TESTING=OFF -DBENCHMARK_ENABLE_GTEST_TESTS=OFF -DBENCHMARK_ENABLE_WERROR=OFF \
      -DBENCHMARK_INSTALL_DOCS=OFF -DHAVE_STD_REGEX=1 -DHAVE_STEADY_CLOCK=1 >/dev/null
  cmake --build "$work/b-bench" --target install >/dev/null

  touch "$prefix/.complete"
  rm -rf "$LANTROVE_DEPS"; mv "$prefix" "$LANTROVE_DEPS"
  log "mingw dependencies: built into $LANTROVE_DEPS"
}

make_wine_prefix() {
  local stamp="$WINEPREFIX/.lantrove-ready"
  if [ -f "$stamp" ]; then log "Wine prefix: present in $WINEPREFIX"; return; fi
  log "making the Wine prefix $WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  wineboot -u </dev/null >/dev/null 2>&1 || true
  # Wine sees only the Linux fonts until its own are in the prefix's Fonts folder.
  mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
  cp /usr/share/wine/fonts/*.ttf /usr/share/wine/fonts/*.fon "$WINEPREFIX/drive_c/windows/Fonts/"
  # Without a window manager, hiding a managed top-level window waits 2 s for it.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f </dev/null >/dev/null 2>&1
  "$LANTROVE_WINESERVER" -k 2>/dev/null || true
  "$LANTROVE_WINESERVER" -w 2>/dev/null || true
  touch "$stamp"
}

install_packages
mkdir -p "$LANTROVE_CACHE"
build_mingw_deps
make_wine_prefix
log "ready"
