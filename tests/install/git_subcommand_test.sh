# Installed on PATH, git-msg works as `git msg`: git runs it, and turns
# `git msg --help` into its manual, which man finds beside the binary.
source "$(dirname "$0")/lib.sh"

export PATH="$STAGE/usr/bin:$PATH" LC_ALL=C.UTF-8
repo="$scratch/repo"
git init -q "$repo"
cd "$repo"

status=0
git msg -h >"$scratch/out" 2>"$scratch/err" || status=$?
expect_eq "git msg -h: exit status" "$status" 0
expect_eq "git msg -h: standard output" "$(cat "$scratch/out")" ""
usage=$(cat "$scratch/err")
[[ $(head -n 1 <<<"$usage") =~ ^Usage\ of\ (.*/)?git-msg:$ ]] ||
  fail "git msg -h: first line of the usage text is: $(head -n 1 <<<"$usage")"
expect_contains "git msg -h: usage text" "$usage" $'  -amend\n    \t覆盖上次提交信息\n'

# No MANPATH: man derives the folder from PATH, as for any installed tool.
manual=$(MANPAGER=cat PAGER=cat MANWIDTH=80 git msg --help 2>&1) ||
  fail "git msg --help failed: $manual"
expect_contains "git msg --help" "$manual" "GIT-MSG(1)"
expect_contains "git msg --help" "$manual" "git-msg - answer six questions and commit with a structured message"

# A commit made through git, with the answers piped in.
echo content >file
git add file
status=0
printf '%s\n' fix ui 'handle empty input' | git msg >"$scratch/out" 2>&1 || status=$?
expect_eq "git msg: exit status" "$status" 0
expect_contains "git msg: git's report" "$(cat "$scratch/out")" "fix(ui): handle empty input"
expect_eq "git msg: message committed" "$(git log -1 --format=%B)" "fix(ui): handle empty input"
expect_eq "git msg: commits made" "$(git rev-list --count HEAD)" 1

finish
