#!/bin/sh
# The npm launcher alone (launcher.sh LAUNCHER), with fake binaries named
# by GIT_MSG_BINARY: the arguments and standard input reach the binary as
# given; its status comes back whole and its signal as the launcher's own
# death; SIGTERM to the launcher reaches the binary; SIGINT to the process
# group, as a terminal's Ctrl-C, is the binary's to handle, and the
# launcher waits for it; what cannot run is one line and status 1.
set -eu
name=launcher
# shellcheck source=tests/npm/common.sh
. "$(dirname "$0")/common.sh"
enter_scratch "$@"
isolate
launcher=$1
fake=$scratch/fake

# fake_binary SCRIPT: a binary that runs the shell SCRIPT.
fake_binary() {
  printf '#!/bin/sh\n%s\n' "$1" >"$fake"
  chmod +x "$fake"
}

# ended_by COMMAND...: how COMMAND ended, "status N" or "signal NAME", as
# Node.js's own spawnSync sees it, which tells the two apart.
ended_by() {
  # shellcheck disable=SC2016 # JavaScript's template, not the shell's
  run_bounded 30 node -e 'const r = require("child_process").spawnSync(process.argv[1], process.argv.slice(2),
    {stdio: "inherit"});
    console.log(r.signal ? `signal ${r.signal}` : `status ${r.status}`);' "$@"
}

# Arguments, empty ones and spaces among them, and standard input.
# shellcheck disable=SC2016 # the fake's own words
fake_binary 'for word in "$@"; do printf "[%s]" "$word"; done; echo; cat'
got=$(printf 'piped\n' | GIT_MSG_BINARY=$fake run_bounded 30 node "$launcher" -a 'b c' '' '*' '-x="1"')
[ "$got" = "$(printf '[-a][b c][][*][-x="1"]\npiped')" ] || fail "the binary got: $got"

# How the binary ends is how the launcher ends.
while IFS='|' read -r script want; do
  fake_binary "$script"
  got=$(GIT_MSG_BINARY=$fake ended_by "$launcher")
  [ "$got" = "$want" ] || fail "binary '$script': the launcher ended by $got, not $want"
done <<'EOF'
exit 0|status 0
exit 3|status 3
exit 255|status 255
kill -TERM $$|signal SIGTERM
kill -HUP $$|signal SIGHUP
kill -KILL $$|signal SIGKILL
EOF

# SIGTERM to the launcher alone ends the binary, and then the launcher, by
# SIGTERM.
fake_binary "echo \$\$ >'$scratch/pid'; exec sleep 60"
GIT_MSG_BINARY=$fake node "$launcher" &
launcher_pid=$!
started "$launcher_pid"
wait_for "[ -s '$scratch/pid' ]"
binary_pid=$(cat "$scratch/pid")
kill -TERM "$launcher_pid"
status=0
wait "$launcher_pid" || status=$?
[ "$status" -eq 143 ] || fail "SIGTERM to the launcher: status $status, not 143"
! kill -0 "$binary_pid" 2>/dev/null || fail "SIGTERM to the launcher left the binary running"

# SIGINT to the whole process group, as Ctrl-C sends it: the binary
# handles it (here by ending with status 5), and the launcher, which
# waited, hands that on.
rm -f "$scratch/pid"
fake_binary "trap 'exit 5' INT; echo \$\$ >'$scratch/pid'; while :; do sleep 0.1; done"
GIT_MSG_BINARY=$fake setsid node "$launcher" &
group=$!
started "-$group"
wait_for "[ -s '$scratch/pid' ]"
kill -INT "-$group"
status=0
wait "$group" || status=$?
[ "$status" -eq 5 ] || fail "SIGINT to the group: status $status, not the binary's 5"

# What cannot run: one line, status 1, no stack trace.
mkdir -p "$scratch/alone"
cp "$launcher" "$scratch/alone/git-msg.js"
for case in "GIT_MSG_BINARY=$scratch/missing:git-msg: cannot run $scratch/missing: spawn $scratch/missing ENOENT" \
  "GIT_MSG_BINARY=:git-msg: @git-msg/linux-x64 is not installed: "; do
  setting=${case%%:*}
  want=${case#*:}
  status=0
  env "$setting" node "$scratch/alone/git-msg.js" -h >"$scratch/out" 2>"$scratch/err" || status=$?
  [ "$status" -eq 1 ] || fail "$setting: status $status, not 1"
  [ "$(wc -l <"$scratch/err")" -eq 1 ] || fail "$setting: not one line: $(cat "$scratch/err")"
  case $(cat "$scratch/err") in
    "$want"*) ;;
    *) fail "$setting: $(cat "$scratch/err")" ;;
  esac
done
echo "ok: launcher"
