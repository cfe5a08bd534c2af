#!/bin/sh
# What the npm launcher costs each run: `git-msg -h` through
# node_modules/.bin/git-msg (Node.js starting the launcher, which starts
# the binary) and through npx, against the platform package's binary run
# directly. A hook runs on every commit, so this is what a hook that calls
# npx, or the launcher, adds to each; `node -e 0`, Node.js starting with
# nothing to run, is the floor of any launcher in JavaScript. Prints
# hyperfine's figures (means, with the ratios between them at the end).
#
# Usage: bench/npm.sh    (from anywhere; packs build/npm first when it
# holds no packages, with cmake --workflow --preset npm; installs them from
# a private registry on 127.0.0.1 as the npm tests do, so it needs what
# scripts/install-deps.sh --test npm installs, and hyperfine).
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
command -v hyperfine >/dev/null 2>&1 || { echo "bench: hyperfine not found; run scripts/install-deps.sh --bench" >&2; exit 1; }
if ! ls build/npm/git-msg-[0-9]*.tgz >/dev/null 2>&1; then
  echo "packing the npm packages into build/npm" >&2
  cmake --workflow --preset npm >/dev/null
fi

export TARBALLS="$root/build/npm"
export VERDACCIO="${VERDACCIO:-/usr/local/lib/git-msg-verdaccio/node_modules/.bin/verdaccio}"
GIT_MSG_NPM_SCRATCH=$(mktemp -d "${TMPDIR:-/tmp}/git-msg-npm-bench-XXXXXX")
export GIT_MSG_NPM_SCRATCH
# shellcheck source=tests/npm/common.sh
. "$root/tests/npm/common.sh"
isolate
trap 'end_started; rm -rf "$GIT_MSG_NPM_SCRATCH"' EXIT
start_registry
publish
project=$GIT_MSG_NPM_SCRATCH/project
new_project "$project"
(cd "$project" && npm install -D git-msg >/dev/null 2>&1)

cd "$project"
runs=${BENCH_RUNS:-200}
hyperfine -N --warmup 10 --runs "$runs" \
  -n binary 'node_modules/@git-msg/linux-x64/git-msg -h' \
  -n node 'node -e 0' \
  -n launcher 'node_modules/.bin/git-msg -h'
hyperfine -N --warmup 3 --runs "$((runs / 10))" \
  -n launcher 'node_modules/.bin/git-msg -h' \
  -n npx 'npx git-msg -h'
