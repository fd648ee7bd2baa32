#!/usr/bin/env bash
# The whole test run: set-up, then every test of the native preset (ASan and
# UBSan), the fuzz targets for a bounded time, and the mingw preset under Wine.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cd "$here/.."
jobs="$(nproc)"

bash scripts/setup.sh

step() { printf '\n=== %s\n' "$*"; }

step "native: build and test"
cmake --preset native >/dev/null
cmake --build --preset native -j "$jobs"
ctest --preset native -j "$jobs"

step "fuzz: build and run for a bounded time"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
ctest --preset fuzz -j "$jobs"

step "mingw: build and test under Wine"
cmake --preset mingw >/dev/null
cmake --build --preset mingw -j "$jobs"
bash scripts/test-mingw.sh

step "all tests passed"
