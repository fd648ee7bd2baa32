# Shared locations for the set-up, build and test scripts. Sourced, not run.
# Everything installed outside Debian's packages lives in one cache folder
# outside the clone, so that later runs and CI runs on this machine reuse it.
LANTROVE_CACHE="${LANTROVE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/lantrove}"
# Versions of the Debian source packages built for mingw; they key the cache.
LANTROVE_DEPS_KEY="expat-2.5.0_zlib-1.2.13_libpng-1.6.39_gtest-1.12.1_benchmark-1.7.1"
LANTROVE_DEPS="${LANTROVE_DEPS:-$LANTROVE_CACHE/mingw-deps-$LANTROVE_DEPS_KEY}"
export WINEPREFIX="${WINEPREFIX:-$LANTROVE_CACHE/wineprefix}"
export WINEARCH=win64
export WINEDEBUG="${WINEDEBUG:--all}"
# No Mono or Gecko installers: they would prompt or download.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
LANTROVE_WINE=/usr/lib/wine/wine64
LANTROVE_WINESERVER=/usr/lib/wine/wineserver64
