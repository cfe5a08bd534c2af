# shellcheck shell=sh
# What the npm packages' tests share: a scratch folder that nothing
# outlives, a private registry on 127.0.0.1 holding the four packages, and
# fresh project folders whose npm reads no configuration but the test's.
#
# A test script sets `name` and calls `enter_scratch "$@"` first: the script
# then runs again in the scratch folder under timeout(1), and this first
# process only waits, so that even when the run is ended for taking too
# long, the registry, the tmux server and the folder are gone afterwards.

# run_bounded SECONDS COMMAND...: COMMAND, ended after SECONDS.
run_bounded() {
  limit=$1
  shift
  timeout -k 5 "$limit" "$@"
}

enter_scratch() {
  [ -z "${GIT_MSG_NPM_SCRATCH:-}" ] || return 0
  # shellcheck disable=SC2154 # name is the sourcing script's
  scratch=$(mktemp -d "${TMPDIR:-/tmp}/git-msg-npm-$name-XXXXXX")
  status=0
  GIT_MSG_NPM_SCRATCH=$scratch timeout -k 10 "${GIT_MSG_NPM_LIMIT:-240}" sh "$0" "$@" || status=$?
  if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
    echo "FAIL: $name took longer than ${GIT_MSG_NPM_LIMIT:-240} s and was ended"
  fi
  # What the run could not end itself, when it was ended.
  end_started
  rm -rf "$scratch"
  exit "$status"
}

# started PID: ends PID (a process group, when negative) with the test.
started() {
  echo "$1" >>"$scratch/started"
}

# end_started: ends what the test started and the tmux server of its
# socket, each by its own PID or socket.
end_started() {
  [ ! -S "$scratch/tmux" ] || tmux -S "$scratch/tmux" kill-server 2>/dev/null || true
  [ -s "$scratch/started" ] || return 0
  while read -r pid; do
    kill -TERM "$pid" 2>/dev/null || true
  done <"$scratch/started"
  : >"$scratch/started"
}

fail() {
  printf 'FAIL: %s\n' "$*"
  exit 1
}

# wait_for TEST: waits up to 30 s for the shell test to hold.
wait_for() {
  tries=0
  until eval "$1"; do
    tries=$((tries + 1))
    [ "$tries" -lt 300 ] || fail "waited in vain for: $1"
    sleep 0.1
  done
}

# The test's own environment: HOME in the scratch folder, no locale, and
# npm reading no configuration of the machine's or the user's.
isolate() {
  scratch=$GIT_MSG_NPM_SCRATCH
  export HOME="$scratch/home" TMPDIR="$scratch/tmp" GIT_CONFIG_NOSYSTEM=1 \
    GIT_AUTHOR_NAME=npm GIT_AUTHOR_EMAIL=npm@example.com \
    GIT_COMMITTER_NAME=npm GIT_COMMITTER_EMAIL=npm@example.com \
    GIT_AUTHOR_DATE='2026-01-01T00:00:00Z' GIT_COMMITTER_DATE='2026-01-01T00:00:00Z' \
    npm_config_userconfig="$scratch/npmrc" npm_config_globalconfig="$scratch/global-npmrc" \
    npm_config_update_notifier=false npm_config_fund=false npm_config_audit=false \
    npm_config_loglevel=error
  unset LANG LC_ALL LANGUAGE GIT_MSG_BINARY npm_config_prefix
  mkdir -p "$HOME" "$TMPDIR"
  trap 'end_started' EXIT
  trap 'exit 143' TERM
  trap 'exit 130' INT
  : >"$scratch/global-npmrc"
}

registry_up() {
  node -e 'fetch(process.argv[1]).then((r) => process.exit(r.ok ? 0 : 1), () => process.exit(1))' \
    "${registry}-/ping"
}

# start_registry: verdaccio ($VERDACCIO) on a free port of 127.0.0.1, with
# its storage and configuration in the scratch folder and no uplink, so
# that it serves what is published to it and nothing else; then the npmrc
# that every npm of the test reads. It ends with the test (its PID, and the
# parent-death signal should the test be killed first).
start_registry() {
  mkdir -p "$scratch/registry"
  cat >"$scratch/registry/config.yaml" <<'EOF'
storage: ./storage
auth:
  htpasswd:
    file: ./htpasswd
    max_users: -1
uplinks: {}
packages:
  '**':
    access: $all
    publish: $all
web:
  enable: false
log: {type: file, path: ./verdaccio.log, level: warn}
EOF
  port=$(node -e 'const s = require("net").createServer().listen(0, "127.0.0.1",
    () => { console.log(s.address().port); s.close(); })')
  registry="http://127.0.0.1:$port/"
  setpriv --pdeathsig TERM "$VERDACCIO" --config "$scratch/registry/config.yaml" \
    --listen "127.0.0.1:$port" </dev/null >"$scratch/registry/out.log" 2>&1 &
  started $!
  wait_for registry_up
  # The registry takes any token, and npm publishes with one only.
  printf 'registry=%s\n//127.0.0.1:%s/:_authToken=test\n' "$registry" "$port" >"$scratch/npmrc"
}

# publish: the tarballs in $TARBALLS, the platform packages first.
publish() {
  for tarball in "$TARBALLS"/git-msg-*-*.tgz "$TARBALLS"/git-msg-[0-9]*.tgz; do
    [ -f "$tarball" ] || fail "no package in $TARBALLS: build the npm packages first"
    (cd "$scratch" && npm publish --cache "$scratch/publish-cache" "$tarball" >/dev/null 2>&1) ||
      fail "npm publish $tarball failed"
  done
}

# new_project DIR: an empty npm project in DIR with an npm cache of its own.
new_project() {
  mkdir -p "$1"
  printf '{"name": "project", "version": "1.0.0", "private": true}\n' >"$1/package.json"
  export npm_config_cache="$1/.npm-cache"
}

# new_repository DIR: a git repository in DIR with one file staged.
new_repository() {
  mkdir -p "$1"
  (cd "$1" && git init -q && echo a >a.txt && git add a.txt) || fail "git init in $1"
}

# What the piped runs answer, and the message they commit.
# shellcheck disable=SC2034 # for the sourcing scripts
answers='1\napi\nadd login\nthe body\nthe note\n#3\n'
# shellcheck disable=SC2034
message='feat(api): add login

the body

BREAKING CHANGE: the note

Closes fix #3'

# installed_packages DIR: the packages under DIR/node_modules, one a line.
installed_packages() {
  (cd "$1/node_modules" && find . -name package.json -not -path '*/node_modules/*/node_modules/*' |
    sed 's|^\./||; s|/package.json$||' | sort)
}
