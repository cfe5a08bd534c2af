#!/bin/sh
# Installs, from Debian's packages, what this machine lacks:
#
#   scripts/install-deps.sh                  what the build needs: g++, CMake,
#                                            Make and Ninja, pkg-config, git,
#                                            utf8proc
#   scripts/install-deps.sh --package        that, and what the package
#                                            preset needs to make the .deb
#   scripts/install-deps.sh --test [LEG...]  that, and what those legs of
#                                            scripts/test.sh need (all legs
#                                            when none is named)
#   scripts/install-deps.sh --bench          that, and what bench/run.sh needs
#   scripts/install-deps.sh --npm            that, and what the npm preset
#                                            needs: the cross compilers,
#                                            utf8proc's source, Node.js and npm
#
# Run it as root, or as a user who may use sudo. It changes nothing in apt's
# configuration: the Windows build's utf8proc source is fetched with a
# private list of apt sources (see fetch_utf8proc_source). The aarch64
# build's packages (the arm64 and reproducible legs) need dpkg to know the
# architecture arm64, which it is told once (dpkg --add-architecture).
set -eu

usage() {
  echo "usage: scripts/install-deps.sh [--package | --test [LEG...] | --bench | --npm]" >&2
  exit 2
}

# Make for a plain `cmake -S . -B build`, Ninja for the presets.
build_packages="g++ cmake make ninja-build pkg-config git libutf8proc-dev"

# What one leg of scripts/test.sh needs besides the build's packages.
linux_test_packages="tmux xvfb xterm xdotool openssh-client groff-base man-db mandoc bash-completion zsh dpkg-dev file"
leg_packages() {
  case $1 in
    house) ;;
    debug | release | sanitize) echo "$linux_test_packages libgtest-dev" ;;
    package) echo "$linux_test_packages libgtest-dev lintian" ;;
    # googletest's sources, built along with libc++.
    portable) echo "$linux_test_packages clang libc++-14-dev libc++abi-14-dev googletest" ;;
    # dpkg-dev unpacks utf8proc's source package.
    windows) echo "g++-mingw-w64-x86-64-posix googletest wine wine64 zip tmux dpkg-dev" ;;
    # The cross compiler and the arm64 builds of what git-msg and its test
    # programs link (dpkg's multiarch), qemu-user to run them, util-linux's
    # unshare and mount for their private binfmt_misc, googletest's sources.
    arm64) echo "$linux_test_packages $arm64_packages qemu-user-static util-linux mount googletest" ;;
    fuzz) echo "clang libclang-rt-14-dev" ;;
    # The Debug build of the debug leg, tests included.
    memcheck) echo "valgrind libgtest-dev" ;;
    # The .deb, the x86-64, aarch64 and Windows release archives, and the
    # npm packages.
    reproducible) echo "dpkg-dev file zip g++-mingw-w64-x86-64-posix $arm64_packages $npm_packages" ;;
    # The packages, installed from a private registry (verdaccio, below)
    # and run on a terminal, under Wine and under qemu.
    npm) echo "$npm_packages tmux wine wine64 qemu-user-static util-linux" ;;
    *)
      echo "scripts/install-deps.sh: no leg named $1" >&2
      exit 2
      ;;
  esac
}
# The static aarch64 binary's cross compiler and utf8proc, and the C++
# library of the dynamically linked aarch64 test programs.
arm64_packages="g++-aarch64-linux-gnu libutf8proc-dev:arm64 libstdc++6:arm64"
# The npm preset's: the aarch64 and Windows builds' and their archives',
# and readelf, which tells that the Linux binaries are static. Node.js and
# npm come apart (install_node).
npm_packages="$arm64_packages g++-mingw-w64-x86-64-posix binutils dpkg-dev zip"
all_legs="house debug release sanitize package portable windows arm64 npm fuzz memcheck reproducible"

# The legs that cross-build for Windows, which needs utf8proc's source.
needs_utf8proc_source() {
  case $1 in windows | reproducible | npm) return 0 ;; esac
  return 1
}

# The legs that run npm, and the npm leg, which also needs verdaccio.
needs_node() {
  case $1 in reproducible | npm) return 0 ;; esac
  return 1
}

# The legs that run the end-to-end tests, whose hook recipes are tried with
# lefthook itself.
needs_lefthook() {
  case $1 in debug | release | sanitize | package | portable) return 0 ;; esac
  return 1
}

packages=$build_packages
utf8proc_wanted=no
node_wanted=no
verdaccio_wanted=no
lefthook_wanted=no
case ${1:-} in
  "") ;;
  --test)
    shift
    # shellcheck disable=SC2086
    [ $# -gt 0 ] || set -- $all_legs
    for leg in "$@"; do
      packages="$packages $(leg_packages "$leg")"
      if needs_utf8proc_source "$leg"; then utf8proc_wanted=yes; fi
      if needs_node "$leg"; then node_wanted=yes; fi
      if [ "$leg" = npm ]; then verdaccio_wanted=yes; fi
      if needs_lefthook "$leg"; then
        node_wanted=yes
        lefthook_wanted=yes
      fi
    done
    ;;
  --npm)
    [ $# -eq 1 ] || usage
    packages="$packages $npm_packages"
    utf8proc_wanted=yes
    node_wanted=yes
    ;;
  --package)
    [ $# -eq 1 ] || usage
    # dpkg-buildflags, dpkg-shlibdeps, and file, which cpack asks what each
    # installed file is.
    packages="$packages dpkg-dev file"
    ;;
  --bench)
    [ $# -eq 1 ] || usage
    # The packaged binary is built with dpkg-buildflags.
    packages="$packages hyperfine valgrind time dpkg-dev"
    ;;
  *) usage ;;
esac

# utf8proc's source, from Debian's own source package, for the Windows
# build (Debian has no MinGW build of it). The windows preset builds it from
# here; nothing is fetched while building.
utf8proc_source=/usr/src/utf8proc

run_as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# A package named PACKAGE:ARCH needs dpkg to know the architecture ARCH
# (multiarch); dpkg is told once, before apt reads the package lists.
add_foreign_architectures() {
  for package in $missing; do
    case $package in *:*) ;; *) continue ;; esac
    arch=${package##*:}
    [ "$arch" != "$(dpkg --print-architecture)" ] || continue
    dpkg --print-foreign-architectures | grep -qxF "$arch" && continue
    echo "adding the architecture $arch to dpkg's, for the packages of $arch (multiarch)"
    run_as_root dpkg --add-architecture "$arch"
  done
}

install_missing() {
  missing=""
  for package in $packages; do
    case " $missing " in *" $package "*) continue ;; esac
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
      missing="$missing $package"
    fi
  done
  [ -n "$missing" ] || return 0
  echo "installing:$missing"
  add_foreign_architectures
  run_as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  # shellcheck disable=SC2086
  run_as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
}

# deb-src entries for the mirrors and suites of the configured deb entries,
# in whichever of apt's two formats each is written, into the folder $1.
write_source_entries() {
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    grep -qi '^Types:.*\<deb\>' "$file" || continue
    sed 's/^Types:.*/Types: deb-src/I' "$file" >"$1/$(basename "$file")"
  done
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$file" ] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$file" >"$1/$(basename "$file")"
  done
}

# apt-get with a private list of sources, index lists and cache, all under
# $scratch: the system's sources, lists and cache are neither read nor
# written, so apt-get need not run as root.
private_apt_get() {
  apt-get -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$scratch/sources" \
    -o Dir::State::Lists="$scratch/lists" -o Dir::Cache="$scratch/cache" "$@"
}

fetch_utf8proc_source() {
  [ -f "$utf8proc_source/CMakeLists.txt" ] && return 0
  scratch=$(mktemp -d "${TMPDIR:-/tmp}/git-msg-utf8proc-XXXXXX")
  trap 'rm -rf "$scratch"' EXIT
  # apt downloads as the user _apt where it can; it needs to reach these.
  chmod 755 "$scratch"
  mkdir -p "$scratch/sources" "$scratch/lists/partial" "$scratch/cache/archives/partial" \
    "$scratch/download"
  if [ "$(id -u)" -eq 0 ] && id _apt >/dev/null 2>&1; then chown _apt "$scratch/download"; fi
  write_source_entries "$scratch/sources"
  echo "fetching utf8proc's source package into $utf8proc_source, with deb-src entries" \
    "for the configured mirrors in a private list; apt's own sources are left as they are"
  private_apt_get -qq update
  # apt-get checked the files against the signed index; dpkg-source need
  # not look for the uploader's key, which only debian-keyring holds.
  (cd "$scratch/download" && private_apt_get -qq source --download-only utf8proc &&
    dpkg-source --no-check -x utf8proc_*.dsc "$scratch/tree" >/dev/null)
  run_as_root rm -rf "$utf8proc_source"
  run_as_root mkdir -p "$(dirname "$utf8proc_source")"
  run_as_root cp -R "$scratch/tree" "$utf8proc_source"
}

# Node.js and npm from Debian, unless the machine has them already from
# elsewhere (whose nodejs package may hold npm itself, and conflict with
# Debian's).
install_node() {
  command -v node >/dev/null 2>&1 && command -v npm >/dev/null 2>&1 && return 0
  packages="nodejs npm"
  install_missing
}

# install_npm_tool NAME VERSION SHOWN VERSION_WORD [NPM_FLAG...]: the tool
# NAME at VERSION from npm's registry, into /usr/local/lib/git-msg-NAME
# (where the tests look), unless `NAME VERSION_WORD` there shows SHOWN.
# Fetched only here, never by a test.
install_npm_tool() {
  name=$1 version=$2 shown=$3 version_word=$4
  shift 4
  prefix=/usr/local/lib/git-msg-$name
  tool=$prefix/node_modules/.bin/$name
  if [ -x "$tool" ] && [ "$("$tool" "$version_word" 2>/dev/null)" = "$shown" ]; then
    return 0
  fi
  echo "installing $name $version from npm's registry into $prefix"
  run_as_root mkdir -p "$prefix"
  run_as_root env npm_config_update_notifier=false npm install --prefix "$prefix" \
    --no-fund --no-audit --loglevel=error "$@" "$name@$version"
}

# The npm leg's private registry, verdaccio, at a version that runs on
# Debian's Node.js 18.
install_verdaccio() { install_npm_tool verdaccio 6.5.2 v6.5.2 --version --omit=dev; }

# lefthook for the tests of the README's recipe. Its install script, which
# would install hooks into whatever repository it finds, is not run.
install_lefthook() { install_npm_tool lefthook 2.2.1 2.2.1 version --ignore-scripts; }

# npm install's --os and --cpu, with which the npm leg installs the other
# platforms' packages, came with npm 10.1; Debian 12's npm is 9.2.
npm_has_platform_flags() {
  npm --version 2>/dev/null | awk -F. '{ exit !($1 > 10 || ($1 == 10 && $2 >= 1)) }'
}
install_newer_npm() {
  npm_has_platform_flags && return 0
  echo "npm $(npm --version) has no --os and --cpu, which the npm leg needs:" \
    "installing npm 10 from npm's registry"
  run_as_root env npm_config_update_notifier=false npm install -g --no-fund --no-audit \
    --loglevel=error npm@10
}

install_missing
[ "$utf8proc_wanted" = no ] || fetch_utf8proc_source
[ "$node_wanted" = no ] || install_node
[ "$verdaccio_wanted" = no ] || { install_newer_npm && install_verdaccio; }
[ "$lefthook_wanted" = no ] || install_lefthook
