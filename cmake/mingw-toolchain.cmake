# Cross build for 64-bit Windows with the posix thread model (the win32 model has
# no std::thread or std::mutex in this GCC).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${_triple}-windres)
set(CMAKE_AR ${_triple}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${_triple}-gcc-ranlib-posix CACHE FILEPATH "")

# Dependencies built by scripts/setup.sh from Debian's source packages.
# The folder name carries the versions; scripts/env.sh is the one place that
# says them.
if(NOT LANTROVE_DEPS)
  if(DEFINED ENV{LANTROVE_DEPS})
    set(LANTROVE_DEPS $ENV{LANTROVE_DEPS})
  else()
    if(DEFINED ENV{LANTROVE_CACHE})
      set(_cache $ENV{LANTROVE_CACHE})
    elseif(DEFINED ENV{XDG_CACHE_HOME})
      set(_cache $ENV{XDG_CACHE_HOME}/lantrove)
    else()
      set(_cache $ENV{HOME}/.cache/lantrove)
    endif()
    file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../scripts/env.sh _key REGEX "^LANTROVE_DEPS_KEY=")
    string(REGEX REPLACE "^LANTROVE_DEPS_KEY=\"(.*)\"$" "\\1" _key "${_key}")
    set(LANTROVE_DEPS ${_cache}/mingw-deps-${_key})
  endif()
endif()
set(CMAKE_FIND_ROOT_PATH /usr/${_triple} ${LANTROVE_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test binaries run through Wine; the wrapper supplies the project's prefix.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh)
