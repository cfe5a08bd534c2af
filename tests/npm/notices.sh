#!/bin/sh
# notices.sh TARBALL MAP BUILD_DIR [FOLDER=TREE...]: the NOTICES of a
# platform package (TARBALL) holds the notice of every library that its
# binary's link took in, as the link map MAP of its build names them
# (tests/install/notices_check.sh, which takes the other arguments too).
set -eu
tarball=$1
shift
scratch=$(mktemp -d "${TMPDIR:-/tmp}/git-msg-npm-notices-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
tar -xzf "$tarball" -C "$scratch" package/NOTICES
map=$1
shift
sh "$(dirname "$0")/../install/notices_check.sh" "$map" "$scratch/package/NOTICES" "$@"
