#!/bin/sh
# git-msg from npm as its users meet it: channel.sh CASE, with TARBALLS the
# folder of the four packages (build/npm), VERDACCIO the registry's
# program, and for the windows case WINEPREFIX. Each case publishes the
# packages to a private registry of its own on 127.0.0.1 and installs
# them with npm's own client, each install in a fresh folder.
#
#   install   npm install -D git-msg: only the machine's platform package
#             lands; -h, a bad option, piped answers (the same commit as the
#             binary's own), the prepare-commit-msg hook on a terminal;
#             --ignore-scripts installs the same files
#   terminal  Ctrl-C at a question on a terminal (tmux): status 130, the
#             terminal's modes as they were
#   omit      --omit=optional: one line naming the cause, status 1
#   windows   --os=win32 --cpu=x64: only the Windows package; its
#             git-msg.exe -h runs under Wine
#   arm64     --cpu=arm64: only the Arm package; its binary runs under qemu
#   global    npm install -g into a private prefix: git-msg and git msg from
#             PATH; npx --yes git-msg -h with nothing installed
set -eu
name=$1
# shellcheck source=tests/npm/common.sh
. "$(dirname "$0")/common.sh"
enter_scratch "$@"
isolate
start_registry
publish

# usage_ok DIR COMMAND...: COMMAND -h prints the usage, status 0, its
# first line matching $usage_line.
usage_line='^Usage of git-msg:$'
usage_ok() {
  dir=$1
  shift
  status=0
  (cd "$dir" && run_bounded 30 "$@" -h) >"$scratch/out" 2>"$scratch/err" || status=$?
  [ "$status" -eq 0 ] || fail "$* -h: status $status: $(cat "$scratch/err")"
  head -n 1 "$scratch/err" | tr -d '\r' | grep -q "$usage_line" ||
    fail "$* -h printed no usage line: $(head -n 3 "$scratch/err")"
}

# install DIR ARGS...: npm install ARGS in a fresh project DIR.
install() {
  dir=$1
  shift
  new_project "$dir"
  (cd "$dir" && run_bounded 120 npm install "$@" >"$scratch/install.log" 2>&1) ||
    fail "npm install $* failed: $(cat "$scratch/install.log")"
}

expect_packages() {
  got=$(installed_packages "$1")
  [ "$got" = "$2" ] || fail "npm install $3 installed: $(echo "$got" | tr '\n' ' ')"
}

# tmux_start COMMAND: COMMAND in a shell on a fresh tmux terminal, in the
# scratch folder; the shell survives Ctrl-C (a trap, which COMMAND does not
# inherit) to note the terminal's modes before and after, and the status.
tmux_start() {
  printf '%s\n' "cd '$1'" "trap true INT" "stty -g >'$scratch/modes.before'" "$2" \
    "echo \$? >'$scratch/status'" "stty -g >'$scratch/modes.after'" >"$scratch/run.sh"
  rm -f "$scratch/status"
  tmux -S "$scratch/tmux" -f /dev/null new-session -d -x 120 -y 40 \
    "sh '$scratch/run.sh'; sleep 60"
}
screen_has() { tmux -S "$scratch/tmux" capture-pane -p | grep -qF -- "$1"; }
reads_keys() {
  stty -F "$(tmux -S "$scratch/tmux" display -p '#{pane_tty}')" -a | grep -q -- -icanon
}
# answer PROMPT TEXT: waits for the question and the line editor, types TEXT.
answer() {
  wait_for "screen_has '$1'"
  wait_for reads_keys
  [ -z "$2" ] || tmux -S "$scratch/tmux" send-keys -l "$2"
  tmux -S "$scratch/tmux" send-keys Enter
}

case $name in
  install)
    install "$scratch/dev" -D git-msg
    expect_packages "$scratch/dev" "$(printf '@git-msg/linux-x64\ngit-msg')" "-D git-msg"
    node -e 'process.exit(require(process.argv[1]).devDependencies["git-msg"] === "^" + process.argv[2] ? 0 : 1)' \
      "$scratch/dev/package.json" "$(cd "$scratch/dev" && node -p 'require("git-msg/package.json").version')" ||
      fail "git-msg is no devDependency: $(cat "$scratch/dev/package.json")"
    launcher=$scratch/dev/node_modules/.bin/git-msg
    usage_ok "$scratch/dev" "$launcher"

    status=0
    (cd "$scratch/dev" && run_bounded 30 "$launcher" -nope) 2>"$scratch/err" || status=$?
    [ "$status" -eq 2 ] || fail "a bad option: status $status, not 2"
    grep -qx 'Usage of git-msg:' "$scratch/err" || fail "a bad option printed no usage"

    # The same answers through the launcher and to the binary itself: the
    # same output, status and commit (same tree, names and times).
    for how in launcher binary; do
      new_repository "$scratch/$how"
      program=$launcher
      [ "$how" = launcher ] || program=$scratch/dev/node_modules/@git-msg/linux-x64/git-msg
      status=0
      # shellcheck disable=SC2059
      (cd "$scratch/$how" && printf "$answers" | run_bounded 30 "$program" \
        >"$scratch/$how.out" 2>"$scratch/$how.err") || status=$?
      echo "$status" >>"$scratch/$how.out"
      git -C "$scratch/$how" log -1 --format='%H%n%B' >>"$scratch/$how.out"
    done
    cmp -s "$scratch/launcher.out" "$scratch/binary.out" ||
      fail "the launcher's run differs from the binary's: $(diff "$scratch/binary.out" "$scratch/launcher.out")"
    [ "$(git -C "$scratch/launcher" log -1 --format=%B)" = "$message" ] ||
      fail "the launcher's commit has the message: $(git -C "$scratch/launcher" log -1 --format=%B)"

    # The hook, as a team sets it up, asks on the terminal of git commit.
    new_repository "$scratch/hooked"
    cp -R "$scratch/dev/node_modules" "$scratch/dev/package.json" "$scratch/hooked/"
    printf '#!/bin/sh\nexec node_modules/.bin/git-msg -hook "$@"\n' \
      >"$scratch/hooked/.git/hooks/prepare-commit-msg"
    chmod +x "$scratch/hooked/.git/hooks/prepare-commit-msg"
    printf 'node_modules\n' >"$scratch/hooked/.git/info/exclude"
    tmux_start "$scratch/hooked" "GIT_EDITOR=true git commit -q"
    answer '提交类型(必填):' 1
    answer '影响范围(必填):' api
    answer '简短描述(必填):' 'add login'
    answer '完整描述(选填):' ''
    answer '迁移的方法进行描述(选填):' ''
    answer '关闭的issues(选填):' '#3'
    wait_for "[ -s '$scratch/status' ]"
    [ "$(cat "$scratch/status")" = 0 ] || fail "git commit with the hook: status $(cat "$scratch/status")"
    [ "$(git -C "$scratch/hooked" log -1 --format=%s)" = 'feat(api): add login' ] ||
      fail "the hook's commit has the subject: $(git -C "$scratch/hooked" log -1 --format=%s)"

    # No install script to skip: the same files, byte for byte.
    install "$scratch/ignored" -D --ignore-scripts git-msg
    for dir in dev ignored; do
      (cd "$scratch/$dir/node_modules" && find . -printf '%y %m %p -> %l\n' | sort &&
        find . -type f -exec sha256sum {} + | sort -k 2) >"$scratch/$dir.files"
    done
    cmp -s "$scratch/dev.files" "$scratch/ignored.files" ||
      fail "--ignore-scripts changed what is installed: $(diff "$scratch/dev.files" "$scratch/ignored.files")"
    ;;

  terminal)
    install "$scratch/dev" -D git-msg
    new_repository "$scratch/repo"
    tmux_start "$scratch/repo" "'$scratch/dev/node_modules/.bin/git-msg'"
    wait_for "screen_has '提交类型(必填):'"
    wait_for reads_keys
    tmux -S "$scratch/tmux" send-keys C-c
    wait_for "[ -s '$scratch/modes.after' ]"
    [ "$(cat "$scratch/status")" = 130 ] || fail "Ctrl-C: status $(cat "$scratch/status"), not 130"
    cmp -s "$scratch/modes.before" "$scratch/modes.after" ||
      fail "Ctrl-C left the terminal's modes $(cat "$scratch/modes.after"), not $(cat "$scratch/modes.before")"
    [ -z "$(ls "$TMPDIR")" ] || fail "Ctrl-C left in TMPDIR: $(ls "$TMPDIR")"
    ;;

  omit)
    install "$scratch/omitted" -D --omit=optional git-msg
    expect_packages "$scratch/omitted" git-msg "--omit=optional"
    status=0
    (cd "$scratch/omitted" && run_bounded 30 node_modules/.bin/git-msg -h) \
      >"$scratch/out" 2>"$scratch/err" || status=$?
    [ "$status" -eq 1 ] || fail "without the platform package: status $status, not 1"
    [ "$(wc -l <"$scratch/err")" -eq 1 ] || fail "without the platform package, more than a line: $(cat "$scratch/err")"
    grep -q '^git-msg: @git-msg/linux-x64 is not installed: .*--omit=optional' "$scratch/err" ||
      fail "without the platform package: $(cat "$scratch/err")"
    [ ! -s "$scratch/out" ] || fail "without the platform package, on standard output: $(cat "$scratch/out")"
    ;;

  windows)
    install "$scratch/windows" -D --os=win32 --cpu=x64 git-msg
    expect_packages "$scratch/windows" "$(printf '@git-msg/win32-x64\ngit-msg')" "--os=win32 --cpu=x64"
    export WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml='
    # Makes the prefix if it is new, which Wine tells on standard error.
    run_bounded 120 wine cmd /c exit 0 </dev/null >/dev/null 2>&1 || fail "Wine does not start"
    # Run by Wine itself, not by the launcher: git-msg.exe names itself
    # as Wine started it.
    usage_line='^Usage of Z:.*\\git-msg\.exe:$'
    usage_ok "$scratch/windows" wine node_modules/@git-msg/win32-x64/git-msg.exe </dev/null
    wineserver -k 2>/dev/null || true
    ;;

  arm64)
    install "$scratch/arm" -D --cpu=arm64 git-msg
    expect_packages "$scratch/arm" "$(printf '@git-msg/linux-arm64\ngit-msg')" "--cpu=arm64"
    # qemu's -0 gives the binary the argv[0] that the launcher would.
    usage_ok "$scratch/arm" qemu-aarch64-static -0 git-msg node_modules/@git-msg/linux-arm64/git-msg
    ;;

  global)
    export npm_config_prefix="$scratch/prefix" npm_config_cache="$scratch/global-cache"
    (cd "$scratch" && run_bounded 120 npm install -g git-msg >"$scratch/install.log" 2>&1) ||
      fail "npm install -g git-msg failed: $(cat "$scratch/install.log")"
    PATH="$scratch/prefix/bin:$PATH"
    [ "$(command -v git-msg)" = "$scratch/prefix/bin/git-msg" ] || fail "git-msg is not on PATH"
    usage_ok "$scratch" git-msg
    usage_ok "$scratch" git msg
    new_repository "$scratch/repo"
    # shellcheck disable=SC2059
    (cd "$scratch/repo" && printf "$answers" | run_bounded 30 git msg >/dev/null 2>&1) ||
      fail "git msg with piped answers failed"
    [ "$(git -C "$scratch/repo" log -1 --format=%B)" = "$message" ] || fail "git msg committed another message"

    # npx with nothing installed: a fresh folder, an empty cache.
    unset npm_config_prefix
    new_project "$scratch/npx"
    usage_ok "$scratch/npx" npx --yes git-msg
    [ ! -d "$scratch/npx/node_modules" ] || fail "npx installed into the project"
    ;;

  *) fail "no case $name" ;;
esac
echo "ok: $name"
