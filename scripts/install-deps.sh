#!/bin/sh
# Installs, from Debian's packages, whatever the build and the tests need and
# this machine lacks. Run it as root, or as a user who may use sudo.
set -eu

packages="g++ cmake ninja-build pkg-config git libutf8proc-dev libgtest-dev
clang libclang-rt-14-dev valgrind openssh-client groff-base man-db
bash-completion zsh dpkg-dev file hyperfine time lintian mandoc
libc++-14-dev libc++abi-14-dev googletest
libedit-dev libncurses-dev libbsd-dev libmd-dev tmux"

missing=""
for package in $packages; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $package"
  fi
done
[ -z "$missing" ] && exit 0

run_as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}
echo "installing:$missing"
run_as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
# shellcheck disable=SC2086
run_as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
