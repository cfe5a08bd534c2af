#!/bin/sh
# Installs, from Debian's packages, whatever the build and the tests need and
# this machine lacks. Run it as root, or as a user who may use sudo.
set -eu

packages="g++ cmake ninja-build pkg-config git libutf8proc-dev libgtest-dev
clang libclang-rt-14-dev valgrind openssh-client groff-base man-db
bash-completion zsh dpkg-dev file hyperfine time lintian mandoc
libc++-14-dev libc++abi-14-dev googletest tmux
g++-mingw-w64-x86-64-posix wine wine64 zip"

# utf8proc's source, from Debian's own source package, for the Windows
# build (Debian has no MinGW build of it). The windows preset builds it from
# here; nothing is fetched while building.
utf8proc_source=/usr/src/utf8proc

missing=""
for package in $packages; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $package"
  fi
done
[ -z "$missing" ] && [ -f "$utf8proc_source/CMakeLists.txt" ] && exit 0

run_as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# apt-get source needs deb-src entries: the same mirrors and suites as the
# configured deb entries, in whichever of apt's two formats they are written.
add_source_entries() {
  if grep -rqs '^[[:space:]]*deb-src[[:space:]]' /etc/apt/sources.list /etc/apt/sources.list.d/*.list ||
    grep -rqsi '^Types:.*deb-src' /etc/apt/sources.list.d/*.sources; then
    return 0
  fi
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    grep -qi '^Types:.*\<deb\>' "$file" || continue
    sed 's/^Types:.*/Types: deb-src/I' "$file" |
      run_as_root tee "/etc/apt/sources.list.d/git-msg-src-$(basename "$file")" >/dev/null
  done
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$file" ] || continue
    grep -q '^[[:space:]]*deb[[:space:]]' "$file" || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$file" |
      run_as_root tee "/etc/apt/sources.list.d/git-msg-src-$(basename "$file")" >/dev/null
  done
}

fetch_utf8proc_source() {
  [ -f "$utf8proc_source/CMakeLists.txt" ] && return 0
  add_source_entries
  run_as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  scratch=$(mktemp -d "${TMPDIR:-/tmp}/git-msg-utf8proc-XXXXXX")
  (cd "$scratch" && apt-get source -qq --download-only utf8proc &&
    dpkg-source -x utf8proc_*.dsc tree >/dev/null)
  run_as_root rm -rf "$utf8proc_source"
  run_as_root mkdir -p "$(dirname "$utf8proc_source")"
  run_as_root cp -R "$scratch/tree" "$utf8proc_source"
  rm -rf "$scratch"
}

if [ -n "$missing" ]; then
  echo "installing:$missing"
  run_as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  # shellcheck disable=SC2086
  run_as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
fi
fetch_utf8proc_source
