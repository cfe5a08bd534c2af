#!/bin/sh
# git-msg.exe on Wine's console, in tmux: console.sh GIT_MSG FAKE_GIT
# HOOK_RUNNER. The answers, Chinese among them, are typed into ReadConsoleW;
# Ctrl-C at a question, and while git runs, ends the tool with the status of
# a Ctrl-C (0xC000013A, which Linux sees as its low byte, 58), printing
# nothing, and leaves no message file. (While git runs, git gets the Ctrl-C
# too: whichever of the two ends first, the status is the same.) Started by
# HOOK_RUNNER as Git for Windows starts a hook, -hook asks on the console
# all the same. WINEPREFIX and the other Wine settings come from the caller.
set -eu
# shellcheck source=tests/windows/common.sh
. "$(dirname "$0")/common.sh"
git_msg=$1
fake_git=$2
hook_runner=$3

scratch=$(mktemp -d "${TMPDIR:-/tmp}/git-msg-console-XXXXXX")
socket="$scratch/tmux"
trap 'tmux -S "$socket" kill-server 2>/dev/null || true; rm -rf "$scratch"' EXIT
# A signal ends the script through its exit, so that the folder goes too.
trap 'exit 1' HUP INT TERM
mkdir -p "$scratch/tmp" "$scratch/bin"
cp "$fake_git" "$scratch/bin/git.exe"

failures=0
fail() {
  printf '%s\n' "FAIL: $*"
  tmux -S "$socket" capture-pane -p -t main 2>/dev/null | grep -v '^$' | tail -5
  failures=$((failures + 1))
}

# must TEST: waits for the shell test to hold, or ends the script with the
# screen shown: every later step would only wait in vain too.
must() {
  wait_for "$1" && return 0
  echo "the whole screen:"
  tmux -S "$socket" capture-pane -p -t main 2>/dev/null | grep -v '^$'
  exit 1
}

# start [VARIABLE=VALUE...]: git-msg.exe (or $command) in a fresh tmux
# session. The shell around it survives the Ctrl-C (a trap, which the
# program does not inherit) to write down its status.
command="wine '$git_msg'"
start() {
  tmux -S "$socket" kill-server 2>/dev/null || true
  rm -f "$scratch/status" "$scratch/git.log"
  {
    # printf, not echo: dash's echo reads the backslashes of Windows paths.
    printf '%s\n' "export WINEPREFIX='$WINEPREFIX' WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml='"
    printf '%s\n' "export WINETMP='$(windows_path "$scratch/tmp")' WINETEMP='$(windows_path "$scratch/tmp")'"
    printf '%s\n' "export WINEPATH='$(windows_path "$scratch/bin")' FAKE_GIT_LOG='$(windows_path "$scratch/git.log")'"
    for setting in "$@"; do printf '%s\n' "export $setting"; done
    printf '%s\n' "cd '$scratch'" "trap 'true' INT" "$command" "echo \$? >'$scratch/status'"
  } >"$scratch/run.sh"
  tmux -S "$socket" new-session -d -s main -x 120 -y 40 "sh '$scratch/run.sh'; sleep 60"
}

screen_has() {
  tmux -S "$socket" capture-pane -p -t main | grep -qF -- "$1"
}

# Whether Wine's console reads the terminal key by key. It switches the
# terminal over only when the program first reads, after the question is
# on the screen; keys typed before that would be echoed and lost.
console_reads_keys() {
  stty -F "$(tmux -S "$socket" display -p -t main '#{pane_tty}')" -a | grep -q -- -icanon
}

# answer PROMPT TEXT: waits for the question ending in PROMPT and for the
# console to read, and types TEXT.
answer() {
  must "screen_has '$1'"
  must console_reads_keys
  [ -z "$2" ] || tmux -S "$socket" send-keys -t main -l "$2"
  tmux -S "$socket" send-keys -t main Enter
}

answer_all() {
  answer '提交类型(必填):' 1
  answer '影响范围(必填):' 'api'
  answer '简短描述(必填):' '添加 登录'
  answer '完整描述(选填):' '第一行'
  answer '进行描述(选填):' ''
  answer '关闭的issues(选填):' '#3'
}

expect_status() {
  must "[ -s '$scratch/status' ]"
  [ "$(cat "$scratch/status")" = "$1" ] || fail "status $(cat "$scratch/status"), want $1"
  [ -z "$(ls -A "$scratch/tmp")" ] || fail "left in the temporary folder: $(ls -A "$scratch/tmp")"
}

start FAKE_GIT_OUTPUT=done
answer_all
expect_status 0
printf 'feat(api): 添加 登录\n\n第一行\n\nCloses fix #3' >"$scratch/want"
sed '1,/^message:$/d' "$scratch/git.log" >"$scratch/message"
cmp -s "$scratch/message" "$scratch/want" || fail "git got: $(cat "$scratch/git.log")"

start
answer '提交类型(必填):' 1
must "screen_has '影响范围(必填):'"
tmux -S "$socket" send-keys -t main C-c
expect_status 58
# Ctrl-C ends the run; it is no end of the input.
if screen_has 'input ended'; then fail "a line after Ctrl-C"; fi

start FAKE_GIT_WAIT=1
answer_all
must "[ -s '$scratch/git.log' ]"
tmux -S "$socket" send-keys -t main C-c
expect_status 58

# As git's prepare-commit-msg hook, with standard input from NUL: the
# questions come on the console, and the message goes above what git's file
# held, through a file beside it that is renamed over it. git is not run.
mkdir "$scratch/.git"
printf '\n# Please enter the commit message\n' >"$scratch/.git/COMMIT_EDITMSG"
command="wine '$hook_runner' '$(windows_path "$git_msg")' -hook '.git\\COMMIT_EDITMSG'"
start
answer_all
expect_status 0
printf 'feat(api): 添加 登录\n\n第一行\n\nCloses fix #3\n\n# Please enter the commit message\n' \
  >"$scratch/want"
cmp -s "$scratch/.git/COMMIT_EDITMSG" "$scratch/want" ||
  fail "git's file holds: $(cat "$scratch/.git/COMMIT_EDITMSG")"
[ "$(ls -A "$scratch/.git")" = COMMIT_EDITMSG ] || fail "beside git's file: $(ls -A "$scratch/.git")"
[ ! -e "$scratch/git.log" ] || fail "git ran"

[ "$failures" -eq 0 ]
