#!/bin/sh
# Builds git-msg the ways CI does and runs the whole test suite in each:
# Debug and Release with warnings as errors, everything under
# AddressSanitizer and UndefinedBehaviorSanitizer, the Debian package's
# configuration, the portable build with clang++ and libc++, and the Windows
# build under Wine; then it builds the .deb and the Linux and Windows release
# archives twice each, which must come out the same bytes.
set -eu
cd "$(dirname "$0")/.."

jobs=$(nproc 2>/dev/null || echo 2)
passed=0

configure_and_build() {
  dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja -DGIT_MSG_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

# run_tests DIR [rerun]: runs the build's tests; a failure ends the script,
# unless `rerun` is given and the failed tests pass when run once more.
run_tests() {
  dir=$1
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure | tee "$dir/ctest.log"
  # set -e does not see through tee.
  if ! grep -q "^100% tests passed" "$dir/ctest.log"; then
    [ "${2:-}" = rerun ] || return 1
    echo "$dir: running the failed tests once more"
    ctest --test-dir "$dir" --rerun-failed --output-on-failure
    echo "$dir: passed on the second run: $(sed -n '/tests FAILED:$/,$ s/^[[:space:]]*[0-9]* - \(.*\) (.*)$/\1/p' "$dir/ctest.log" | tr '\n' ' ' | sed 's/ $//')"
  fi
  count=$(sed -n 's/.* tests failed out of \([0-9]*\)$/\1/p' "$dir/ctest.log")
  passed=$((passed + count))
}

build_and_test() {
  configure_and_build "$@"
  run_tests "$1"
}

build_and_test build/test-debug -DCMAKE_BUILD_TYPE=Debug
build_and_test build/test-release -DCMAKE_BUILD_TYPE=Release
build_and_test build/test-sanitize -DCMAKE_BUILD_TYPE=Debug -DGIT_MSG_SANITIZE=ON
# The binary and .deb as the package preset makes them; the package test
# runs lintian and a real apt install (as root) in this build only.
build_and_test build/test-package -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DGIT_MSG_SHARED_LIBC=ON -DGIT_MSG_DPKG_BUILDFLAGS=ON

# clang++ with LLVM's libc++, the C++ library of macOS and FreeBSD, and the
# POSIX counterpart of every Linux or glibc call. The installed GoogleTest is
# built for libstdc++, so googletest's sources are built along with libc++.
build_and_test build/test-portable -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS=-stdlib=libc++ -DGIT_MSG_PORTABLE=ON \
  -DGIT_MSG_GTEST_SOURCE=/usr/src/googletest

# git-msg.exe for Windows, cross-built with MinGW-w64, and its tests under
# Wine, as the windows preset runs them. Under load, Wine now and then fails
# to start a program (CreateProcessW says "Internal error", or a program
# ends at once with status 1 and prints nothing): two runs in sixty with
# the machine busy besides, none in fifty without. So the tests that failed
# run once more, and the script says which; a real fault fails twice.
configure_and_build build/test-windows --preset windows
run_tests build/test-windows rerun

# The fuzz targets (clang's libFuzzer, with ASan and UBSan): a short run of
# each from its seeds in tests/fuzz/corpus; doc/DEVELOPMENT.md has the
# longer run.
build_and_test build/test-fuzz -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
  -DGIT_MSG_FUZZ=ON -DBUILD_TESTING=OFF

# One typical run of the Debug binary under valgrind's memcheck, in a
# scratch repository: any memory error or definite or indirect leak fails.
# git is git-msg's child and is not traced.
memcheck_run() {
  binary=$PWD/build/test-debug/git-msg
  scratch=$(mktemp -d "${TMPDIR:-/tmp}/git-msg-memcheck-XXXXXX")
  mkdir "$scratch/repo" "$scratch/tmp"
  status=0
  (
    cd "$scratch/repo" || exit 1
    export HOME="$scratch" TMPDIR="$scratch/tmp" GIT_CONFIG_NOSYSTEM=1 LANG=C \
      GIT_AUTHOR_NAME=memcheck GIT_AUTHOR_EMAIL=memcheck@example.com \
      GIT_COMMITTER_NAME=memcheck GIT_COMMITTER_EMAIL=memcheck@example.com
    git init -q && echo a >a.txt && git add a.txt || exit 1
    printf '1\napi\nadd login\nthe body\nthe note\n#3\n' |
      valgrind -q --error-exitcode=99 --leak-check=full \
        --errors-for-leak-kinds=definite,indirect --trace-children=no \
        "$binary" -amend=false >"$scratch/out" || exit 1
    [ "$(git log -1 --format=%B)" = "$(printf 'feat(api): add login\n\nthe body\n\nBREAKING CHANGE: the note\n\nCloses fix #3')" ] || exit 1
    [ -z "$(ls "$TMPDIR")" ] || exit 1
  ) || status=$?
  if [ "$status" -ne 0 ]; then
    echo "memcheck run failed (status $status); git-msg printed:"
    cat "$scratch/out" 2>/dev/null || true
  else
    echo "memcheck: 1 run, no errors, no leaks"
    passed=$((passed + 1))
  fi
  rm -rf "$scratch"
  return "$status"
}
memcheck_run

# Reproducible releases: the .deb and the Linux and Windows release
# archives, each built twice as the package, archive and windows presets
# build them, in two fresh folders, under umask 022 and 077, in two time
# zones and without SOURCE_DATE_EPOCH, must be the same bytes, and
# SHA256SUMS must match each archive.
# install.archive (build/test-release) checks the archive's contents and
# the install from it.
reproducible_builds() {
  scratch=$(mktemp -d "${TMPDIR:-/tmp}/git-msg-reproducible-XXXXXX")
  for run in 1:022:UTC 2:077:Asia/Shanghai; do
    IFS=: read -r n mask zone <<EOF
$run
EOF
    # set -e does not reach into a subshell on the left of ||, hence &&.
    (
      unset SOURCE_DATE_EPOCH
      umask "$mask"
      export TZ="$zone"
      cmake --preset package -B "$scratch/package-$n" &&
        cmake --build "$scratch/package-$n" -j "$jobs" &&
        cpack --config "$scratch/package-$n/CPackConfig.cmake" -B "$scratch/package-$n" &&
        cmake --preset archive -B "$scratch/archive-$n" &&
        cmake --build "$scratch/archive-$n" -j "$jobs" --target archive &&
        (cd "$scratch/archive-$n" && sha256sum -c SHA256SUMS) &&
        cmake --preset windows -B "$scratch/windows-$n" -DBUILD_TESTING=OFF &&
        cmake --build "$scratch/windows-$n" -j "$jobs" --target archive &&
        cd "$scratch/windows-$n" && sha256sum -c SHA256SUMS
    ) >"$scratch/build-$n.log" 2>&1 || {
      cat "$scratch/build-$n.log"
      echo "reproducible builds: build $n failed, kept in $scratch"
      return 1
    }
  done
  status=0
  for first in "$scratch"/package-1/git-msg_*.deb "$scratch"/archive-1/git-msg-*.tar.gz \
    "$scratch"/windows-1/git-msg-*.zip; do
    kind=$(basename "$(dirname "$first")" -1)
    second="$scratch/$kind-2/$(basename "$first")"
    if cmp -s "$first" "$second"; then
      echo "reproducible: $(basename "$first") $(sha256sum <"$first" | cut -d' ' -f1), built twice"
      passed=$((passed + 1))
    else
      echo "NOT reproducible: $(basename "$first") differs between two builds, kept in $scratch"
      sha256sum "$first" "$second"
      status=1
    fi
  done
  [ "$status" -ne 0 ] || rm -rf "$scratch"
  return "$status"
}
reproducible_builds

# Every stage above stops the script on a failure, so reaching here means
# none failed.
echo "total: $passed passed, 0 failed"
