#!/bin/sh
# Builds git-msg the ways CI does and runs the tests of each, one leg per
# way; scripts/test.sh --list names the legs and says what each does.
#
#   scripts/test.sh             every leg, in the order --list gives
#   scripts/test.sh LEG...      the legs named, in the order given
#
# It first installs what those legs need (scripts/install-deps.sh --test).
# Each leg prints its time; a leg that fails does not stop the others. The
# last line is `total: N passed, M failed`, and the status is 0 only when
# nothing failed.
set -eu
cd "$(dirname "$0")/.."

legs="house debug release sanitize package portable windows arm64 npm fuzz memcheck reproducible"

list_legs() {
  cat <<'EOF'
house         the folders of src/ include only those below them (cli, commit,
              questionnaire, terminal, platform, text), and outside platform/
              nothing chooses by the system or includes a system header
debug         Debug build, warnings as errors, every test (build/test-debug)
release       the static binary of the release preset, every test (build/test-release)
sanitize      Debug under AddressSanitizer and UBSan, every test (build/test-sanitize)
package       the Debian package's configuration: lintian and a real apt install
              as root (build/test-package)
portable      clang++ with libc++ and the POSIX counterpart of every Linux or glibc
              call (build/test-portable)
windows       git-msg.exe cross-built with MinGW-w64, its tests under Wine
              (build/test-windows)
arm64         the static binary for Linux on 64-bit Arm, cross-built, its tests under
              qemu-user but those labelled native-only (build/test-arm64)
npm           the npm packages of the npm preset, installed from a private registry
              on 127.0.0.1 with npm's own client and run (build/test-npm)
fuzz          each fuzz target for a short while from its seeds (build/test-fuzz)
memcheck      one commit of the Debug binary under valgrind's memcheck
reproducible  the .deb, the x86-64, aarch64 and Windows release archives and the
              npm packages, each built twice, the same bytes
EOF
}

case ${1:-} in
  --list)
    list_legs
    exit 0
    ;;
  -*)
    echo "usage: scripts/test.sh [--list | LEG...]" >&2
    exit 2
    ;;
esac
for leg in "$@"; do
  case " $legs " in
    *" $leg "*) ;;
    *)
      echo "scripts/test.sh: no leg named $leg; scripts/test.sh --list names them" >&2
      exit 2
      ;;
  esac
done
# shellcheck disable=SC2086
[ $# -gt 0 ] || set -- $legs

scripts/install-deps.sh --test "$@"

jobs=$(nproc 2>/dev/null || echo 2)
# Scratch folders go here; the memcheck leg gives its run a TMPDIR of its own.
scratch_base=${TMPDIR:-/tmp}
passed=0
failed=0
# Lines for the summary: the tests that failed, and those that passed only
# when run again.
report=$(mktemp "$scratch_base/git-msg-test-report-XXXXXX")
trap 'rm -f "$report"' EXIT

# The tests are asked for, so that a missing GoogleTest fails the build; a
# leg's own -DBUILD_TESTING=OFF comes later and wins.
configure_and_build() {
  dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja -DGIT_MSG_WERROR=ON -DBUILD_TESTING=ON "$@" >/dev/null &&
    cmake --build "$dir" -j "$jobs"
}

# The names of the tests that a ctest log lists as failed, a line each.
failed_tests() {
  sed -n '/tests FAILED:$/,$ s/^[[:space:]]*[0-9]* - \(.*\) (.*)$/\1/p' "$1"
}

# run_tests DIR [rerun] [CTEST_ARG...]: runs the build's tests and counts
# them. With `rerun`, the tests that failed run once more, and each that
# passes then counts as passed and is named in the summary as flaky.
run_tests() {
  dir=$1
  rerun=${2:-}
  shift $(($# < 2 ? $# : 2))
  log=$dir/ctest.log
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure "$@" >"$log" 2>&1 || true
  cat "$log"
  total=$(sed -n 's/.* tests failed out of \([0-9]*\)$/\1/p' "$log")
  if [ -z "$total" ]; then
    echo "failed: $dir (ctest ran no tests)" >>"$report"
    failed=$((failed + 1))
    return 1
  fi
  first=$(failed_tests "$log")
  still=$first
  if [ -n "$first" ] && [ "$rerun" = rerun ]; then
    echo "$dir: running the failed tests once more"
    ctest --test-dir "$dir" --rerun-failed --output-on-failure >"$dir/rerun.log" 2>&1 || true
    cat "$dir/rerun.log"
    still=$(failed_tests "$dir/rerun.log")
    while IFS= read -r name; do
      if ! printf '%s\n' "$still" | grep -qxF "$name"; then
        echo "flaky: $name (passed on rerun)" >>"$report"
      fi
    done <<EOF
$first
EOF
  fi
  bad=$(printf '%s' "$still" | grep -c . || true)
  passed=$((passed + total - bad))
  failed=$((failed + bad))
  [ "$bad" -ne 0 ] || return 0
  printf '%s\n' "$still" | sed 's/^/failed: /' >>"$report"
  return 1
}

build_and_test() {
  dir=$1
  if ! configure_and_build "$@"; then
    echo "failed: $dir does not build" >>"$report"
    failed=$((failed + 1))
    return 1
  fi
  run_tests "$dir"
}

# The folders of src/ are layers that point down only: each may include
# itself and the folders below it, and a folder of src/ with no row here
# fails the check until it is given one.
house_layers() {
  cat <<'EOF'
cli           commit questionnaire terminal platform text
commit        questionnaire terminal platform text
questionnaire terminal platform text
terminal      platform text
platform      text
text
EOF
}

# Macros that name a system or what it offers. Only platform/ chooses by
# them: config.h's GIT_MSG_HAVE_* and the compilers' own.
system_macros='_WIN32|_WIN64|WIN32|__WIN32__|__CYGWIN__|__MINGW32__|__MINGW64__|_MSC_VER'
system_macros="$system_macros|__linux__|__linux|linux|__gnu_linux__|__ANDROID__|__GLIBC__"
system_macros="$system_macros|__APPLE__|__MACH__|__FreeBSD__|__NetBSD__|__OpenBSD__"
system_macros="$system_macros|__DragonFly__|__sun|_AIX|__HAIKU__|__unix__|__unix|unix"
system_macros="$system_macros|_POSIX_VERSION|__has_include|GIT_MSG_HAVE_[A-Za-z0-9_]*"

# Prints file:line: text for each include of the project's folders that the
# table does not allow, whether written with "" or <>, and for each ""
# include that is not written by its path from src/.
house_includes() {
  house_layers | awk '
    FNR == NR { folders[$1] = 1; for (i = 1; i <= NF; i++) allowed[$1 " " $i] = 1; next }
    /^[ \t]*#[ \t]*include[ \t]*["<]/ {
      split(FILENAME, parts, "/")
      path = $0
      sub(/^[ \t]*#[ \t]*include[ \t]*/, "", path)
      quoted = substr(path, 1, 1) == "\""
      path = substr(path, 2)
      sub(/[">].*/, "", path)
      top = path
      if (!sub(/\/.*/, "", top)) top = ""
      if (quoted && top == "" || (quoted || top in folders) && !((parts[2] " " top) in allowed))
        print FILENAME ":" FNR ": " $0
    }' - "$@"
}

# Prints file:line: text for each #if, #ifdef, #ifndef or #elif, continued
# lines joined, that names one of system_macros.
house_system_conditions() {
  awk -v macros="$system_macros" '
    BEGIN { system_name = "(^|[^A-Za-z0-9_])(" macros ")([^A-Za-z0-9_]|$)" }
    FNR == 1 { directive = "" }
    directive == "" && /^[ \t]*#[ \t]*(if|ifdef|ifndef|elif|elifdef|elifndef)([^A-Za-z0-9_]|$)/ {
      directive = $0; first = FNR
    }
    directive != "" {
      if (FNR != first) directive = directive " " $0
      if ($0 ~ /\\$/) next
      if (directive ~ system_name) print FILENAME ":" first ": " directive
      directive = ""
    }' "$@"
}

# The house rules: the layers of house_layers; no file outside src/platform/
# chooses by the system (system_macros); and none includes a system header,
# only the C++ library's headers, the C library's headers that hold no
# system call (string.h and the like), and utf8proc.h.
leg_house() {
  include='^[[:space:]]*#[[:space:]]*include[[:space:]]*'
  status=0
  for dir in src/*/; do
    folder=$(basename "$dir")
    if ! house_layers | awk -v f="$folder" '$1 == f { found = 1 } END { exit !found }'; then
      echo "house: src/$folder/ has no row in the table of layers (house_layers in scripts/test.sh)"
      status=1
    fi
  done
  # shellcheck disable=SC2046
  if house_includes $(find src -type f | sort) | grep .; then
    echo "house: a file includes a folder of src/ that its own folder may not include (above);"
    echo "house: each folder may include itself and these, by their path from src/:"
    house_layers | sed 's/^/house:   /'
    status=1
  fi
  # shellcheck disable=SC2046
  if house_system_conditions $(find src -path src/platform -prune -o -type f -print | sort) | grep .; then
    echo "house: a file outside src/platform/ chooses by the system (above); platform/ does that"
    status=1
  fi
  if grep -rHn --exclude-dir=platform "$include<[^>]*\\.h>" src |
    grep -v '<\(assert\|float\|inttypes\|limits\|math\|stdarg\|stddef\|stdint\|string\|utf8proc\)\.h>'; then
    echo "house: a file outside src/platform/ includes a system header (above)"
    status=1
  fi
  if [ "$status" -eq 0 ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "failed: house" >>"$report"
  fi
  return "$status"
}

leg_debug() { build_and_test build/test-debug -DCMAKE_BUILD_TYPE=Debug; }
leg_release() { build_and_test build/test-release -DCMAKE_BUILD_TYPE=Release; }
leg_sanitize() {
  build_and_test build/test-sanitize -DCMAKE_BUILD_TYPE=Debug -DGIT_MSG_SANITIZE=ON
}

# The binary and .deb as the package preset makes them; the package test
# runs lintian and a real apt install (as root) in this build only.
leg_package() {
  build_and_test build/test-package -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DGIT_MSG_SHARED_LIBC=ON -DGIT_MSG_DPKG_BUILDFLAGS=ON
}

# clang++ with LLVM's libc++, the C++ library of macOS and FreeBSD, and the
# POSIX counterpart of every Linux or glibc call. The installed GoogleTest is
# built for libstdc++, so googletest's sources are built along with libc++.
leg_portable() {
  build_and_test build/test-portable -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_CXX_FLAGS=-stdlib=libc++ -DGIT_MSG_PORTABLE=ON \
    -DGIT_MSG_GTEST_SOURCE=/usr/src/googletest
}

# git-msg.exe for Windows, cross-built with MinGW-w64, and its tests under
# Wine, as the windows preset runs them. Under load, Wine now and then fails
# to start a program (CreateProcessW says "Internal error", or a program
# ends at once with status 1 and prints nothing). So the tests that failed
# run once more; the summary names each that passed only then, and a real
# fault fails twice.
leg_windows() {
  if ! configure_and_build build/test-windows --preset windows; then
    echo "failed: build/test-windows does not build" >>"$report"
    failed=$((failed + 1))
    return 1
  fi
  run_tests build/test-windows rerun
}

# git-msg for Linux on 64-bit Arm, as the arm64 preset builds it, and its
# tests under qemu-user, as the arm64 test preset runs them: each in a user
# and mount namespace of its own, where aarch64 programs run under qemu
# (cmake/qemu_binfmt.sh). The tests labelled native-only, which qemu-user
# cannot support (tests/CMakeLists.txt says why), are left out here alone.
leg_arm64() {
  if ! configure_and_build build/test-arm64 --preset arm64; then
    echo "failed: build/test-arm64 does not build" >>"$report"
    failed=$((failed + 1))
    return 1
  fi
  run_tests build/test-arm64 "" -LE native-only
}

# The npm packages as the npm preset makes them, and their tests: the
# launcher alone, and each way of installing the packages from a private
# registry on 127.0.0.1 (tests/npm/).
leg_npm() {
  build_and_test build/test-npm --preset npm -DBUILD_TESTING=ON
}

# The fuzz targets (clang's libFuzzer, with ASan and UBSan): a short run of
# each from its seeds in tests/fuzz/corpus; doc/DEVELOPMENT.md has the
# longer run.
leg_fuzz() {
  build_and_test build/test-fuzz -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
    -DGIT_MSG_FUZZ=ON -DBUILD_TESTING=OFF
}

# One typical run of the Debug binary (the debug leg's build) under
# valgrind's memcheck, in a scratch repository: any memory error or definite
# or indirect leak fails. git is git-msg's child and is not traced.
leg_memcheck() {
  if ! configure_and_build build/test-debug -DCMAKE_BUILD_TYPE=Debug; then
    echo "failed: build/test-debug does not build" >>"$report"
    failed=$((failed + 1))
    return 1
  fi
  binary=$PWD/build/test-debug/git-msg
  scratch=$(mktemp -d "$scratch_base/git-msg-memcheck-XXXXXX")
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
    echo "failed: memcheck" >>"$report"
    failed=$((failed + 1))
  else
    echo "memcheck: 1 run, no errors, no leaks"
    passed=$((passed + 1))
  fi
  rm -rf "$scratch"
  return "$status"
}

# Reproducible releases: the .deb, the Linux and Windows release archives
# and the npm packages, each built twice as the package, archive, windows
# and npm presets build them, in two fresh folders, under umask 022 and 077, in two time
# zones and without SOURCE_DATE_EPOCH, must be the same bytes, and
# SHA256SUMS must match each archive.
# install.archive (the release leg) checks the archive's contents and the
# install from it.
leg_reproducible() {
  scratch=$(mktemp -d "$scratch_base/git-msg-reproducible-XXXXXX")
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
        cmake --preset npm -B "$scratch/npm-$n" &&
        CMAKE_BUILD_PARALLEL_LEVEL=$jobs cmake --build "$scratch/npm-$n" -j "$jobs" &&
        cd "$scratch/windows-$n" && sha256sum -c SHA256SUMS
    ) >"$scratch/build-$n.log" 2>&1 || {
      cat "$scratch/build-$n.log"
      echo "reproducible builds: build $n failed, kept in $scratch"
      echo "failed: reproducible (build $n)" >>"$report"
      failed=$((failed + 1))
      return 1
    }
  done
  status=0
  for first in "$scratch"/package-1/git-msg_*.deb "$scratch"/archive-1/git-msg-*.tar.gz \
    "$scratch"/windows-1/git-msg-*.zip "$scratch"/npm-1/git-msg-*.tgz; do
    kind=$(basename "$(dirname "$first")" -1)
    second="$scratch/$kind-2/$(basename "$first")"
    if cmp -s "$first" "$second"; then
      echo "reproducible: $(basename "$first") $(sha256sum <"$first" | cut -d' ' -f1), built twice"
      passed=$((passed + 1))
    else
      echo "NOT reproducible: $(basename "$first") differs between two builds, kept in $scratch"
      sha256sum "$first" "$second"
      echo "failed: reproducible ($(basename "$first"))" >>"$report"
      failed=$((failed + 1))
      status=1
    fi
  done
  [ "$status" -ne 0 ] || rm -rf "$scratch"
  return "$status"
}

seconds_as_text() {
  if [ "$1" -ge 60 ]; then echo "$(($1 / 60))m$(($1 % 60))s"; else echo "$1s"; fi
}

for leg in "$@"; do
  echo "== $leg"
  start=$(date +%s)
  # A leg's failure is counted and named; the next leg runs all the same.
  if "leg_$leg"; then outcome=passed; else outcome=FAILED; fi
  echo "== $leg: $outcome in $(seconds_as_text $(($(date +%s) - start)))"
done

cat "$report"
echo "total: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
