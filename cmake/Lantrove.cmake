# Compiler settings and the helpers that every folder uses to declare its
# libraries, tests, benchmarks and fuzz targets.

set(LANTROVE_ROOT ${CMAKE_CURRENT_LIST_DIR}/..)

add_compile_options(-Wall -Wextra)

if(WIN32)
  # ANSI build: UNICODE stays undefined on purpose.
  add_compile_definitions(WINVER=0x0601 _WIN32_WINNT=0x0601 STRICT NOMINMAX WIN32_LEAN_AND_MEAN)
  add_link_options(-static -static-libgcc -static-libstdc++)
  # Resource scripts (.rc) compile with the toolchain's windres.
  enable_language(RC)
endif()

if(LANTROVE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(LANTROVE_FUZZ)
  # Every library gets coverage instrumentation; only fuzz targets link the driver.
  # Every sanitizer report ends the run with a crash, so the fuzz test fails.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

find_package(GTest REQUIRED)
find_package(Threads REQUIRED)

if(LANTROVE_BENCHMARKS)
  find_package(benchmark REQUIRED)
  if(CMAKE_CROSSCOMPILING)
    add_custom_target(bench COMMENT "Building the benchmarks")
  else()
    add_custom_target(bench COMMENT "Running the benchmarks")
  endif()
endif()

# lantrove_test(<name> SOURCES <files...> LIBS <targets...>)
# One GoogleTest executable, run by ctest (through Wine in the mingw preset).
function(lantrove_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  if(LANTROVE_FUZZ)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main Threads::Threads)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  if(WIN32)
    # Under Wine the exit code alone is not enough: the wrapper also demands
    # GoogleTest's summary. It stops a hung program itself shortly before
    # ctest would, so that its output shows where it hung.
    math(EXPR limit "${T_TIMEOUT} - 15")
    add_test(NAME ${name} COMMAND ${LANTROVE_ROOT}/scripts/wine-gtest.sh --limit ${limit} $<TARGET_FILE:${name}>)
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT} LABELS "${T_LABELS}")
  # Programs labelled gui share one display, its cursor, keyboard focus and
  # foreground window: they run one at a time.
  if("gui" IN_LIST T_LABELS)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK display)
  endif()
endfunction()

# lantrove_benchmark(<name> SOURCES <files...> LIBS <targets...>)
# Built with LANTROVE_BENCHMARKS; `cmake --build --target bench` runs them all
# natively. For mingw it only builds them, and they are run by hand under Wine:
# some need a display, and ctest never runs them.
function(lantrove_benchmark name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT LANTROVE_BENCHMARKS OR LANTROVE_FUZZ)
    return()
  endif()
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark_main)
  if(CMAKE_CROSSCOMPILING)
    add_dependencies(bench ${name})
    return()
  endif()
  # A target of its own runs it: a POST_BUILD step can only be added to `bench`
  # from the top directory, and benchmarks live in the test folders.
  add_custom_target(run_${name} COMMAND ${name} DEPENDS ${name} VERBATIM)
  add_dependencies(bench run_${name})
endfunction()

# lantrove_fuzzer(<name> SOURCES <files...> LIBS <targets...> CORPUS <dir>
#                 [SECONDS <n>] [MAX_LEN <bytes>])
# Built with LANTROVE_FUZZ; ctest runs it for a bounded time over its corpus,
# whose files are also the regression cases it once failed on. MAX_LEN
# raises the longest input tried above libFuzzer's default (4096, or the
# longest in the corpus).
function(lantrove_fuzzer name)
  cmake_parse_arguments(F "" "CORPUS;SECONDS;MAX_LEN" "SOURCES;LIBS" ${ARGN})
  if(NOT LANTROVE_FUZZ)
    return()
  endif()
  if(NOT F_SECONDS)
    set(F_SECONDS 60)
  endif()
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set(work ${CMAKE_CURRENT_BINARY_DIR}/${name}.corpus)
  set(max_len "")
  if(F_MAX_LEN)
    set(max_len -max_len=${F_MAX_LEN})
  endif()
  add_test(NAME ${name}
           COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=1
                   $<TARGET_FILE:${name}> -max_total_time=${F_SECONDS} -timeout=10
                   -rss_limit_mb=2048 ${max_len} -artifact_prefix=${CMAKE_CURRENT_BINARY_DIR}/${name}-
                   ${work} ${F_CORPUS})
  set_tests_properties(${name} PROPERTIES TIMEOUT 600 LABELS fuzz)
  file(MAKE_DIRECTORY ${work})
endfunction()
