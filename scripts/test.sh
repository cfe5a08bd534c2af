#!/bin/sh
# Builds git-msg the ways CI does and runs the whole test suite in each:
# Debug and Release with warnings as errors, then everything under
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -eu
cd "$(dirname "$0")/.."

jobs=$(nproc 2>/dev/null || echo 2)

build_and_test() {
  dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja -DGIT_MSG_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure
}

build_and_test build/test-debug -DCMAKE_BUILD_TYPE=Debug
build_and_test build/test-release -DCMAKE_BUILD_TYPE=Release
build_and_test build/test-sanitize -DCMAKE_BUILD_TYPE=Debug -DGIT_MSG_SANITIZE=ON
