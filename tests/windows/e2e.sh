#!/bin/sh
# End-to-end tests of git-msg.exe under Wine, on pipes: e2e.sh CASE GIT_MSG
# FAKE_GIT LINUX_GIT. Each case runs git-msg.exe in a scratch folder whose
# path holds a space and Chinese, with TMP and TEMP in it, and the fake
# git.exe (see fake_git.cc) on PATH, and checks its output byte for byte,
# its status, what git was given and that no message file is left; the
# case real_git puts linux_git.cc's git.exe there instead, which is Linux's
# own git. WINEPREFIX and the other Wine settings come from the caller.
set -eu
# shellcheck source=tests/windows/common.sh
. "$(dirname "$0")/common.sh"
case_name=$1
git_msg=$2
fake_git=$3
linux_git=$4

scratch=$(mktemp -d "${TMPDIR:-/tmp}/git-msg-wine-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
# A signal ends the script through its exit, so that the folder goes too.
trap 'exit 1' HUP INT TERM
root="$scratch/临时 folder"
mkdir -p "$root/tmp" "$root/bin" "$root/work/.git"
cp "$fake_git" "$root/bin/git.exe"
cd "$root/work"
win_root=$(windows_path "$root")
win_tmp="$win_root\\tmp\\"
# Wine takes PATH, TMP and TEMP from WINEPATH, WINETMP and WINETEMP (a Linux
# program's own are Linux paths); WINEPATH is put before the prefix's PATH.
export WINETMP="$win_root\\tmp" WINETEMP="$win_root\\tmp" FAKE_GIT_LOG="$win_root\\git.log"
export WINEPATH="$win_root\\bin"
unset PATHEXT FAKE_GIT_STATUS FAKE_GIT_OUTPUT FAKE_GIT_EDITMSG

failures=0
fail() {
  printf '%s\n' "FAIL: $*"
  failures=$((failures + 1))
}

# run INPUT ARGS...: git-msg.exe's stdout, stderr and status land in
# $root/out, $root/err and $status.
run() {
  input=$1
  shift
  status=0
  printf '%b' "$input" | wine "$git_msg" "$@" >"$root/out" 2>"$root/err" || status=$?
  rm -f "$root/git.log.seen"
  [ -f "$root/git.log" ] && mv "$root/git.log" "$root/git.log.seen"
  if [ -n "$(ls -A "$root/tmp")" ]; then
    fail "left in the temporary folder: $(ls -A "$root/tmp")"
    rm -f "$root/tmp"/*
  fi
}

expect_status() {
  [ "$status" -eq "$1" ] ||
    fail "status $status, want $1; it printed: $(tail -c 300 "$root/out") $(cat "$root/err")"
}

# expect_file FILE FORMAT [ARGUMENTS...]: FILE holds exactly what printf
# makes of FORMAT and ARGUMENTS.
expect_file() {
  file=$1
  shift
  # shellcheck disable=SC2059
  printf "$@" >"$root/want"
  set -- "$file"
  cmp -s "$1" "$root/want" || {
    fail "$(basename "$1") differs:"
    od -c "$1" | head -20
    echo "want:"
    od -c "$root/want" | head -20
  }
}

expect_contains() {
  grep -qF -- "$2" "$1" || fail "$(basename "$1") lacks '$2': $(cat "$1")"
}

answers='1\r\napi\r\n添加 登录\r\n第一行\r\nold API gone\r\n#3\r\n'
message='feat(api): 添加 登录\n\n第一行\n\nBREAKING CHANGE: old API gone\n\nCloses fix #3'

case $case_name in
  options)
    win_exe=$(windows_path "$git_msg")
    run '' -h
    expect_status 0
    head -n 1 "$root/err" >"$root/first"
    expect_file "$root/first" 'Usage of %s:\n' "$win_exe"
    expect_contains "$root/err" "  -S	对commit进行签名"
    if grep -q "$(printf '\r')" "$root/err"; then fail "a \\r in the usage"; fi
    [ ! -s "$root/out" ] || fail "-h wrote to stdout"
    run '' -x
    expect_status 2
    head -n 2 "$root/err" >"$root/first"
    expect_file "$root/first" 'flag provided but not defined: -x\nUsage of %s:\n' "$win_exe"
    run '' -amend=maybe
    expect_status 2
    expect_contains "$root/err" 'invalid boolean value "maybe" for -amend: parse error'
    run '' -author
    expect_status 0
    [ -s "$root/out" ] || fail "-author printed nothing"
    [ ! -f "$root/git.log.seen" ] || fail "git ran"
    ;;
  answers)
    # Ends in a tab, which $(...) keeps.
    FAKE_GIT_OUTPUT=$(printf '  [main 1234567] feat(api)\r\n\t')
    export FAKE_GIT_OUTPUT
    run "$answers"
    expect_status 0
    expect_file "$root/git.log.seen" "argv:\ngit\ncommit\n-F\n%s\nmessage:\n$message" \
      "$(sed -n 5p "$root/git.log.seen")"
    # git's output (standard output, then standard error), trimmed, with one
    # \n, after the questions.
    printf '[main 1234567] feat(api)\r\n\ton stderr\n' >"$root/want"
    tail -c "$(wc -c <"$root/want")" "$root/out" >"$root/tail"
    cmp -s "$root/tail" "$root/want" || fail "git's output: $(od -c "$root/tail")"
    # The questions are written as they are, with no \r added.
    head -c -"$(wc -c <"$root/want")" "$root/out" >"$root/questions"
    if grep -q "$(printf '\r')" "$root/questions"; then fail "a \\r in the questions"; fi
    [ ! -s "$root/err" ] || fail "standard error: $(cat "$root/err")"
    ;;
  argv)
    run "$answers" -amend -S
    expect_status 0
    sed -n 1,6p "$root/git.log.seen" >"$root/argv"
    path=$(sed -n 7p "$root/git.log.seen")
    expect_file "$root/argv" 'argv:\ngit\ncommit\n--amend\n-S\n-F\n'
    case $path in
      "$win_tmp"git_commit_*) ;;
      *) fail "message path '$path' is not in '$win_tmp'" ;;
    esac
    digits=${path#"${win_tmp}git_commit_"}
    case $digits in
      '' | *[!0-9]*) fail "name git_commit_$digits" ;;
    esac
    ;;
  exit_status)
    for want in 0 1 128; do
      export FAKE_GIT_STATUS=$want FAKE_GIT_EDITMSG=".git/COMMIT_EDITMSG"
      run "$answers"
      expect_status "$want"
    done
    ;;
  not_found)
    export WINEPATH="$win_root\\nothing"
    run "$answers"
    expect_status 1
    tail -n 1 "$root/out" >"$root/last"
    expect_file "$root/last" '%s\n' 'exec: "git": executable file not found in %PATH%'
    # In the current folder only: refused.
    cp "$fake_git" git.exe
    run "$answers"
    expect_status 1
    tail -n 1 "$root/out" >"$root/last"
    expect_file "$root/last" 'exec: "git": cannot run executable found relative to current directory\n'
    [ ! -f "$root/git.log.seen" ] || fail "git ran"
    ;;
  current_folder)
    # A git.exe in the current folder that would fail to start if it ran.
    printf 'not a program' >git.exe
    refused='exec: "git": cannot run executable found relative to current directory\n'
    run "$answers"
    expect_status 1
    tail -n 1 "$root/out" >"$root/last"
    expect_file "$root/last" "$refused"
    # With NoDefaultCurrentDirectoryInExePath set, to anything or to
    # nothing, Windows does not look there: PATH's git runs.
    for value in 1 ''; do
      export NoDefaultCurrentDirectoryInExePath="$value"
      run "$answers"
      expect_status 0
      expect_contains "$root/git.log.seen" "Closes fix #3"
    done
    # Nor does a relative entry of PATH become right by it.
    cd "$root"
    export WINEPATH='bin'
    run "$answers"
    expect_status 1
    tail -n 1 "$root/out" >"$root/last"
    expect_file "$root/last" "$refused"
    unset NoDefaultCurrentDirectoryInExePath
    # Run from a folder that PATH names, however spelled, git is found
    # through PATH.
    cd "$root/bin"
    for entry in "$win_root\\bin" "$(printf '%s' "$win_root" | tr '\\' /)//BIN/"; do
      export WINEPATH="$win_root\\nothing;$entry"
      run "$answers"
      expect_status 0
      expect_contains "$root/git.log.seen" "Closes fix #3"
    done
    ;;
  start_failure)
    # A git.exe that is no program: CreateProcessW's reason, as the system
    # words it, after the path.
    printf 'not a program' >"$root/bin/git.exe"
    run "$answers"
    expect_status 1
    tail -n 1 "$root/out" >"$root/last"
    case $(cat "$root/last") in
      "fork/exec $win_root\\bin\\git.exe: "?*) ;;
      *) fail "last line: $(cat "$root/last")" ;;
    esac
    # Windows' own PATHEXT, in capitals: the extension is named as the
    # file is.
    export PATHEXT='.COM;.EXE;.BAT;.CMD'
    run "$answers"
    expect_status 1
    tail -n 1 "$root/out" >"$root/last"
    case $(cat "$root/last") in
      "fork/exec $win_root\\bin\\git.exe: "?*) ;;
      *) fail "last line with PATHEXT in capitals: $(cat "$root/last")" ;;
    esac
    ;;
  path_ext)
    mv "$root/bin/git.exe" "$root/bin/git.tool"
    run "$answers"
    expect_status 1
    expect_contains "$root/out" 'exec: "git": executable file not found in %PATH%'
    export PATHEXT=".exe;.TOOL"
    run "$answers"
    expect_status 0
    expect_contains "$root/git.log.seen" "Closes fix #3"
    # Quotes are part of an extension, which then names no file; empty
    # entries are skipped.
    # shellcheck disable=SC2089 # the quotes are the point
    export PATHEXT='".TOOL"'
    run "$answers"
    expect_status 1
    expect_contains "$root/out" 'exec: "git": executable file not found in %PATH%'
    # shellcheck disable=SC2090 # no word of it is split
    export PATHEXT=';.TOOL;'
    run "$answers"
    expect_status 0
    expect_contains "$root/git.log.seen" "Closes fix #3"
    ;;
  long_temp)
    # TMP longer than MAX_PATH, where GetTempPathW gives up: the file goes
    # there all the same, not to TEMP, and git is given its usual path.
    long="$root/long"
    for part in 1 2 3 4 5 6; do long="$long/$part$(printf '%049d' 0)"; done
    mkdir -p "$long"
    win_long=$(windows_path "$long")
    export WINETMP="$win_long"
    run "$answers"
    expect_status 0
    path=$(sed -n 5p "$root/git.log.seen")
    case $path in
      "$win_long\\git_commit_"*) ;;
      *) fail "message path '$path' is not in the long TMP" ;;
    esac
    expect_contains "$root/git.log.seen" "Closes fix #3"
    [ -z "$(ls -A "$long")" ] || fail "left in the long TMP: $(ls -A "$long")"
    ;;
  ended_while_git_runs)
    # git hangs; git-msg.exe is ended while it waits for git: by Ctrl-C on a
    # pipe (Wine makes SIGINT one), and by a kill that no handler sees.
    # Either way git ends with it, and the file only git holds goes.
    export FAKE_GIT_WAIT=1 FAKE_GIT_ALIVE="$win_root\\alive"
    for signal in INT KILL; do
      printf '%b' "$answers" | wine "$git_msg" >"$root/out" 2>"$root/err" &
      pid=$!
      wait_for "[ -e '$root/alive' ]" || { kill -KILL "$pid"; break; }
      kill -"$signal" "$pid"
      status=0
      wait "$pid" || status=$?
      wait_for "[ ! -e '$root/alive' ]" || fail "git outlived git-msg.exe ended by SIG$signal"
      if [ "$signal" = INT ]; then
        expect_status 58
        [ -z "$(ls -A "$root/tmp")" ] || fail "left in the temporary folder: $(ls -A "$root/tmp")"
      fi
      # A kill leaves the message file: nothing could remove it.
      rm -f "$root/tmp"/*
    done
    ;;
  kept_message)
    export FAKE_GIT_STATUS=1 FAKE_GIT_EDITMSG=".git/COMMIT_EDITMSG" FAKE_GIT_OUTPUT="nothing added"
    run "$answers"
    expect_status 1
    expect_file .git/COMMIT_EDITMSG "$message"
    expect_file "$root/err" "hint: the message is kept in .git/COMMIT_EDITMSG\nhint: to commit it: git commit -F .git/COMMIT_EDITMSG\n"
    ;;
  early_end)
    run '1\r\napi\r\n'
    expect_status 1
    tail -n 1 "$root/out" >"$root/last"
    expect_file "$root/last" 'input ended before a required answer was given\n'
    [ ! -f "$root/git.log.seen" ] || fail "git ran"
    ;;
  hook)
    # As git's prepare-commit-msg hook, on pipes, where Wine gives no
    # console: git's own messages are left at once, and a plain commit's
    # file too, as there is nobody to ask; git is not run. A missing file
    # argument is one line and status 1.
    printf '\n# Please enter the commit message\n' >.git/COMMIT_EDITMSG
    cp .git/COMMIT_EDITMSG "$root/before"
    for source in message merge squash 'commit HEAD' template ''; do
      # shellcheck disable=SC2086
      run '' -hook '.git\COMMIT_EDITMSG' $source
      expect_status 0
      cmp -s .git/COMMIT_EDITMSG "$root/before" || fail "-hook with '$source' changed git's file"
      [ ! -s "$root/out" ] && [ ! -s "$root/err" ] ||
        fail "-hook with '$source' printed: $(cat "$root/out" "$root/err")"
      [ ! -f "$root/git.log.seen" ] || fail "-hook with '$source' ran git"
    done
    run '' -hook
    expect_status 1
    expect_file "$root/err" '%s\n' '-hook: missing message file'
    [ "$(ls -A .git)" = COMMIT_EDITMSG ] || fail "beside git's file: $(ls -A .git)"
    ;;
  real_git)
    # A real repository, committed to by Linux's git through Wine.
    cp "$linux_git" "$root/bin/git.exe"
    rm -r "$root/work/.git"
    export HOME="$root" GIT_CONFIG_NOSYSTEM=1 GIT_AUTHOR_NAME=wine \
      GIT_AUTHOR_EMAIL=wine@example.com GIT_COMMITTER_NAME=wine \
      GIT_COMMITTER_EMAIL=wine@example.com
    git init -q -b main
    echo a >a.txt
    git add a.txt
    run "$answers"
    expect_status 0
    git log -1 --format=%B >"$root/stored"
    expect_file "$root/stored" "$message\n\n"
    expect_contains "$root/out" "[main (root-commit) $(git rev-parse --short HEAD)] feat(api): 添加 登录"
    # Nothing staged: git refuses, and the message is kept where git keeps
    # its own, named as git names it.
    run "$answers" -amend=false
    expect_status 1
    expect_file .git/COMMIT_EDITMSG "$message"
    expect_file "$root/err" "hint: the message is kept in .git/COMMIT_EDITMSG\nhint: to commit it: git commit -F .git/COMMIT_EDITMSG\n"
    # --amend and -S reach git: signing with no key set up fails; with a
    # throwaway ssh key, the last commit is replaced by a signed one.
    run "$answers" -amend -S
    [ "$status" -ne 0 ] || fail "a signed commit with no key succeeded"
    expect_contains "$root/out" "gpg"
    ssh-keygen -q -t ed25519 -N '' -C wine -f "$root/key" </dev/null
    git config gpg.format ssh
    git config user.signingkey "$root/key"
    run "$answers" -amend -S
    expect_status 0
    [ "$(git rev-list --count HEAD)" -eq 1 ] || fail "the commit was not amended"
    git cat-file commit HEAD >"$root/commit"
    expect_contains "$root/commit" "-----BEGIN SSH SIGNATURE-----"
    ;;
  *)
    echo "no case $case_name"
    exit 2
    ;;
esac
[ "$failures" -eq 0 ]
