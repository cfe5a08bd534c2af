#!/usr/bin/env bash
# Measures git-msg against what it must not be slower than and prints one
# table of figures, ratios and goals:
#
#   1. start-up: `git-msg -h` against /bin/true (instructions, wall time,
#      peak memory), for the static Release binary and for the one the
#      Debian package ships (C library shared, stripped); and, as git's
#      prepare-commit-msg hook, a commit whose message git already has
#      (`git-msg -hook FILE message`) against `-h`;
#   2. a whole run: six answers piped into git-msg in a prepared repository,
#      against `git commit -q -F` of the same message in an identical copy;
#   3. scale: a body answer of 1, 4, 16 and 64 MiB with a git that exits at
#      once, against copying the same bytes with cp (and, for what holding
#      them in memory costs at all, with dd through one 64 MiB buffer);
#   4. a key on a terminal: the CPU time of one edit and its redraw inside a
#      2,000-character answer (bench/keystroke.cc), against a millisecond;
#   5. the check before the first question on a terminal, in a generated
#      repository of 20,000 files (tracked and untracked, one change
#      staged): the git call it makes where there is something to commit,
#      and the two where there is not, against `git status --porcelain`
#      and the work-tree check it replaced.
#
# Usage: bench/run.sh    (from anywhere; builds its own Release binaries in
# build/bench and build/bench-package; needs hyperfine, valgrind and
# /usr/bin/time, which scripts/install-deps.sh installs). Takes a few
# minutes.
#
# Wall times are medians. Each comparison is measured side by side in
# rounds whose order alternates, and the median of the rounds' medians is
# reported, so that other work on the machine weighs on both sides alike.
# Instruction counts are whole-process counts from callgrind.
set -eu

cd "$(dirname "$0")/.."
root=$(pwd)
build=$root/build/bench
gitmsg=$build/git-msg

# More rounds and runs make steadier figures on a busy machine.
rounds=${BENCH_ROUNDS:-5}

need() {
  if ! command -v "$1" >/dev/null 2>&1; then
    echo "bench: $1 not found; run scripts/install-deps.sh" >&2
    exit 1
  fi
}
need cmake
need ninja
need hyperfine
need valgrind
need git
need /usr/bin/time

note() { printf '%s\n' "$*" >&2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/git-msg-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
trap 'exit 130' INT TERM HUP
mkdir "$work/tmp" "$work/home" "$work/fakebin"

note "building the Release binary in build/bench"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  >"$work/build.log" 2>&1 &&
  cmake --build "$build" --target git-msg keystroke_bench >>"$work/build.log" 2>&1 ||
  { cat "$work/build.log" >&2; exit 1; }

# The package's binary as cpack installs it: configured as the package
# preset does, then installed stripped.
note "building the package's binary in build/bench-package"
cmake -S . -B "$build-package" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr -DGIT_MSG_SHARED_LIBC=ON -DGIT_MSG_DPKG_BUILDFLAGS=ON \
  >"$work/build.log" 2>&1 &&
  cmake --build "$build-package" >>"$work/build.log" 2>&1 &&
  DESTDIR="$work/package" cmake --install "$build-package" --strip >>"$work/build.log" 2>&1 ||
  { cat "$work/build.log" >&2; exit 1; }
packaged=$work/package/usr/bin/git-msg
load_before=$(cut -d' ' -f1-3 /proc/loadavg)

# ---------------------------------------------------------------- helpers

# measure RESULTS RUNS [hyperfine options...] -- NAME COMMAND [NAME COMMAND...]
# Runs the commands side by side for $rounds rounds, reversing their order
# every other round, and appends "NAME MEDIAN_WALL MEAN_CPU" (seconds; CPU is
# user plus system) per round to RESULTS.
measure() {
  local results=$1 runs=$2
  shift 2
  local options=()
  while [ "$1" != "--" ]; do options+=("$1"); shift; done
  shift
  local pairs=("$@") round i
  for ((round = 1; round <= rounds; round++)); do
    local ordered=()
    if ((round % 2 == 1)); then
      for ((i = 0; i < ${#pairs[@]}; i += 2)); do
        ordered+=(-n "${pairs[i]}" "${pairs[i + 1]}")
      done
    else
      for ((i = ${#pairs[@]} - 2; i >= 0; i -= 2)); do
        ordered+=(-n "${pairs[i]}" "${pairs[i + 1]}")
      done
    fi
    hyperfine --runs "$runs" "${options[@]}" --export-csv "$work/round.csv" \
      "${ordered[@]}" >"$work/hyperfine.log" 2>&1 ||
      { cat "$work/hyperfine.log" >&2; exit 1; }
    awk -F, 'NR > 1 { print $1, $4, $5 + $6 }' "$work/round.csv" >>"$results"
  done
}

# median RESULTS NAME [FIELD]: the median of NAME's wall times in RESULTS,
# or of its FIELD (3: CPU times).
median() {
  awk -v name="$2" -v field="${3:-2}" '$1 == name { print $field }' "$1" | sort -g |
    awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2];
                              else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# instructions COMMAND...: instructions the process executes (children not
# followed), as callgrind counts them.
instructions() {
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" \
    2>"$work/callgrind.log" >/dev/null </dev/null || true
  sed -n 's/.*Collected : *//p' "$work/callgrind.log"
}

# peak_kib COMMAND...: the median of five peak resident sizes, in KiB.
peak_kib() {
  local i
  for i in 1 2 3 4 5; do
    /usr/bin/time -f %M -o "$work/time.out" "$@" >/dev/null 2>&1 || true
    tail -n 1 "$work/time.out"
  done | sort -n | sed -n 3p
}

ms() { awk -v s="$1" 'BEGIN { printf "%.2f ms", s * 1000 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
# meets VALUE LIMIT: "met" when VALUE <= LIMIT.
meets() { awk -v a="$1" -v b="$2" 'BEGIN { print (a <= b ? "met" : "NOT MET") }'; }
mib() { awk -v k="$1" 'BEGIN { printf "%.1f MiB", k / 1024 }'; }

table=$work/table
row() { printf '%-36s %14s %14s %8s %9s  %s\n' "$@" >>"$table"; }
section() { printf '\n%s\n' "$*" >>"$table"; }
row "measure" "git-msg" "baseline" "ratio" "goal" "" >"$table"

# --------------------------------------------------------------- start-up

note "start-up: git-msg -h against /bin/true"
section "1. start-up: git-msg -h against /bin/true"
tool_ir=$(instructions "$gitmsg" -h)
true_ir=$(instructions /bin/true)
tool_ratio=$(ratio "$tool_ir" "$true_ir")
row "instructions (whole process)" "$tool_ir" "$true_ir" \
  "$tool_ratio" "<= 0.35" "$(meets "$tool_ratio" 0.35)"
packaged_ir=$(instructions "$packaged" -h)
packaged_ratio=$(ratio "$packaged_ir" "$true_ir")
row "  packaged (libc shared)" "$packaged_ir" "$true_ir" "$packaged_ratio" \
  "<= 1.25" "$(meets "$packaged_ratio" 1.25)"
# git runs the hook on every `git commit -m`, merge and amend, where its
# arguments alone tell it to end: that must cost no more than -h.
printf '\n# Please enter the commit message\n' >"$work/COMMIT_EDITMSG"
hook_ir=$(instructions "$gitmsg" -hook "$work/COMMIT_EDITMSG" message)
hook_ratio=$(ratio "$hook_ir" "$tool_ir")
row "-hook FILE message, against -h" "$hook_ir" "$tool_ir" "$hook_ratio" \
  "<= 1" "$(meets "$hook_ratio" 1)"

results=$work/startup
measure "$results" 300 -N --warmup 50 -- "git-msg" "$gitmsg -h" "true" "/bin/true" \
  "packaged" "$packaged -h"
tool_s=$(median "$results" git-msg)
true_s=$(median "$results" true)
startup_ratio=$(ratio "$tool_s" "$true_s")
row "median wall time" "$(ms "$tool_s")" "$(ms "$true_s")" "$startup_ratio" \
  "<= 1.1" "$(meets "$startup_ratio" 1.1)"
packaged_s=$(median "$results" packaged)
row "  packaged (libc shared)" "$(ms "$packaged_s")" "$(ms "$true_s")" \
  "$(ratio "$packaged_s" "$true_s")" "" ""

tool_kib=$(peak_kib "$gitmsg" -h)
true_kib=$(peak_kib /bin/true)
row "peak resident memory" "$(mib "$tool_kib")" "$(mib "$true_kib")" \
  "$(ratio "$tool_kib" "$true_kib")" "<= 2 MiB" "$(meets "$tool_kib" 2048)"
packaged_kib=$(peak_kib "$packaged" -h)
row "  packaged (libc shared)" "$(mib "$packaged_kib")" "$(mib "$true_kib")" \
  "$(ratio "$packaged_kib" "$true_kib")" "<= 2 MiB" "$(meets "$packaged_kib" 2048)"

# -------------------------------------------------------------- whole run

note "whole run: git-msg against git commit -q -F in a copy of one repository"
section "2. whole piped run with a real git: git-msg against git commit -q -F"

# Fixed identities and dates make both sides write the very same commit.
export HOME=$work/home GIT_CONFIG_NOSYSTEM=1 TMPDIR=$work/tmp
export GIT_AUTHOR_NAME=Bench GIT_AUTHOR_EMAIL=bench@example.com
export GIT_COMMITTER_NAME=Bench GIT_COMMITTER_EMAIL=bench@example.com
export GIT_AUTHOR_DATE="2024-01-01T00:00:00Z" GIT_COMMITTER_DATE="2024-01-01T00:00:00Z"
unset GIT_DIR GIT_WORK_TREE GIT_INDEX_FILE GIT_OBJECT_DIRECTORY

# A git that exits at once, for the tool's own share of a run.
ln -s /bin/true "$work/fakebin/git"
fake_path=$work/fakebin:$PATH

repo=$work/repo-tool
git init -q "$repo"
cp -R "$root/src" "$repo/src"
git -C "$repo" add -A
git -C "$repo" commit -q -m "initial"
printf '\n// staged change\n' >>"$repo/src/cli/main.cc"
git -C "$repo" add -A
base=$(git -C "$repo" rev-parse HEAD)
cp -R "$repo" "$work/repo-git"

printf '1\napi\nadd login\nLet users log in with a password.\n\n#3\n' >"$work/answers"
printf 'feat(api): add login\n\nLet users log in with a password.\n\nCloses fix #3' >"$work/message"
reset="git -C $work/repo-tool update-ref HEAD $base && git -C $work/repo-git update-ref HEAD $base"

# Both sides must make the same commit, or the comparison means nothing.
(cd "$work/repo-tool" && "$gitmsg" <"$work/answers" >/dev/null)
(cd "$work/repo-git" && git commit -q -F "$work/message")
made_by_tool=$(git -C "$work/repo-tool" rev-parse HEAD)
made_by_git=$(git -C "$work/repo-git" rev-parse HEAD)
if [ "$made_by_tool" != "$made_by_git" ] || [ "$made_by_tool" = "$base" ]; then
  echo "bench: git-msg and git commit made different commits" >&2
  exit 1
fi
sh -c "$reset"

results=$work/whole
measure "$results" 80 --warmup 5 --prepare "$reset" -- \
  "git-msg" "cd $work/repo-tool && $gitmsg <$work/answers" \
  "git-q" "cd $work/repo-git && git commit -q -F $work/message" \
  "git" "cd $work/repo-git && git commit -F $work/message" \
  "alone" "cd $work/repo-tool && PATH=$fake_path $gitmsg <$work/answers"
tool_s=$(median "$results" git-msg)
git_q_s=$(median "$results" git-q)
git_s=$(median "$results" git)
whole_ratio=$(ratio "$tool_s" "$git_q_s")
row "median wall time" "$(ms "$tool_s")" "$(ms "$git_q_s")" "$whole_ratio" \
  "<= 1.05" "$(meets "$whole_ratio" 1.05)"
row "  against git commit -F (no -q)" "$(ms "$tool_s")" "$(ms "$git_s")" \
  "$(ratio "$tool_s" "$git_s")" "" "what git-msg runs"
alone_s=$(median "$results" alone)
row "  git-msg with a git that exits" "$(ms "$alone_s")" "" "" "" "git-msg's own share"
tool_cpu=$(median "$results" git-msg 3)
git_q_cpu=$(median "$results" git-q 3)
row "  CPU time, user and system" "$(ms "$tool_cpu")" "$(ms "$git_q_cpu")" \
  "$(ratio "$tool_cpu" "$git_q_cpu")" "" "less swayed by load"

sh -c "$reset"
tool_ir=$(cd "$work/repo-tool" && valgrind --tool=callgrind \
  --callgrind-out-file=/dev/null "$gitmsg" <"$work/answers" 2>&1 >/dev/null |
  sed -n 's/.*Collected : *//p')
git_ir=$(cd "$work/repo-git" && instructions git commit -q -F "$work/message")
sh -c "$reset"
row "instructions, git-msg's own" "$tool_ir" "$git_ir" "$(ratio "$tool_ir" "$git_ir")" \
  "" "git's not counted"

# ------------------------------------------------------------------ scale

note "scale: long body answers with a git that exits at once"
section "3. scale: body answer of N MiB, git stand-in that exits at once"

sizes="1 4 16 64"
for size in $sizes; do
  {
    printf '1\nscope\nsubject\n'
    yes 'lorem ipsum dolor sit amet, consectetur adipiscing elit ' | tr -d '\n' |
      head -c $((size * 1048576))
    printf '\n\n\n'
  } >"$work/answers-$size"
done

results=$work/scale
for size in 1 4 16; do
  measure "$results" $((80 / size)) --warmup 2 -- \
    "$size" "PATH=$fake_path $gitmsg <$work/answers-$size"
done
measure "$results" 5 --warmup 1 -- \
  "64" "PATH=$fake_path $gitmsg <$work/answers-64" \
  "64-pipe" "cat $work/answers-64 | PATH=$fake_path $gitmsg" \
  "cp" "cp $work/answers-64 $work/tmp/copy" \
  "dd" "dd if=$work/answers-64 of=$work/tmp/copy bs=64M status=none"
rm -f "$work/tmp/copy"

for size in $sizes; do
  seconds=$(median "$results" "$size")
  eval "scale_s_$size=\$seconds"
  kib=$(peak_kib env PATH="$fake_path" sh -c "exec $gitmsg <$work/answers-$size")
  limit=$((3 * size * 1024 + 4096))
  row "$size MiB: median wall time" "$(ms "$seconds")" "" "" "" ""
  row "$size MiB: peak resident memory" "$(mib "$kib")" "" \
    "$(ratio "$kib" $((size * 1024)))" "<= $(mib $limit)" "$(meets "$kib" $limit)"
done
growth=$(ratio "$scale_s_64" "$scale_s_16")
row "64 MiB against 16 MiB" "$(ms "$scale_s_64")" "$(ms "$scale_s_16")" "$growth" \
  "<= 4.4" "$(meets "$growth" 4.4)"
cp_s=$(median "$results" cp)
cp_ratio=$(ratio "$scale_s_64" "$cp_s")
row "64 MiB against cp of the same bytes" "$(ms "$scale_s_64")" "$(ms "$cp_s")" \
  "$cp_ratio" "<= 2" "$(meets "$cp_ratio" 2)"
cpu_64=$(median "$results" 64 3)
cpu_cp=$(median "$results" cp 3)
row "  CPU time, user and system" "$(ms "$cpu_64")" "$(ms "$cpu_cp")" \
  "$(ratio "$cpu_64" "$cpu_cp")" "" ""
dd_s=$(median "$results" dd)
row "  dd bs=64M: the bytes held once" "$(ms "$scale_s_64")" "$(ms "$dd_s")" \
  "$(ratio "$scale_s_64" "$dd_s")" "" "any program that holds them"
pipe_s=$(median "$results" 64-pipe)
pipe_kib=$(peak_kib sh -c "cat $work/answers-64 | PATH=$fake_path exec $gitmsg")
row "64 MiB through a pipe (cat |)" "$(ms "$pipe_s")" "$(ms "$cp_s")" \
  "$(ratio "$pipe_s" "$cp_s")" "" "$(mib "$pipe_kib") peak"

# ------------------------------------------------------------- keystroke

note "keystroke: one key inside a 2,000-character answer"
section "4. a key on a terminal: edit, layout and redraw inside a long answer"
for characters in 2000 20000; do
  per_key=$("$build/keystroke_bench" "$characters" 4000 | sed -n 's/.*: \([0-9.]*\) us.*/\1/p')
  seconds=$(awk -v us="$per_key" 'BEGIN { print us / 1e6 }')
  row "$characters characters: CPU per key" "$(ms "$seconds")" "1.00 ms" \
    "$(ratio "$seconds" 0.001)" "< 1 ms" "$(awk -v s="$seconds" 'BEGIN { print (s < 0.001 ? "met" : "NOT MET") }')"
done

# ------------------------------------------------------------ check

note "check: would git commit anything, in a repository of 20,000 files"
section "5. before the first question: would git commit anything (20,000 files)"
big=$work/repo-big
git init -q "$big"
# No packing behind the script's back while the repository is copied.
git -C "$big" config gc.auto 0
# 15,000 tracked files in 100 folders, 5,000 untracked beside them.
(cd "$big" && for d in $(seq 1 100); do
  mkdir "d$d"
  for f in $(seq 1 150); do echo "$d $f" >"d$d/f$f"; done
done)
git -C "$big" add -A
git -C "$big" commit -q -m "initial"
(cd "$big" && for d in $(seq 1 100); do
  for f in $(seq 1 50); do echo "new" >"d$d/u$f"; done
done)
echo "change" >>"$big/d1/f1"
git -C "$big" add d1/f1
cp -R "$big" "$work/repo-big-refused"
git -C "$work/repo-big-refused" reset -q

results=$work/check
measure "$results" 40 -N --warmup 5 -i -- \
  "check" "git -C $big commit --dry-run -uno" \
  "status" "git -C $big status --porcelain" \
  "toplevel" "git -C $big rev-parse --show-toplevel" \
  "refused" "git -C $work/repo-big-refused commit --dry-run -uno" \
  "words" "git -C $work/repo-big-refused commit --dry-run"
check_s=$(median "$results" check)
status_s=$(median "$results" status)
check_ratio=$(ratio "$check_s" "$status_s")
row "something to commit (one call)" "$(ms "$check_s")" "$(ms "$status_s")" \
  "$check_ratio" "<= 1.25" "$(meets "$check_ratio" 1.25)"
toplevel_s=$(median "$results" toplevel)
row "  against rev-parse --show-toplevel" "$(ms "$check_s")" "$(ms "$toplevel_s")" \
  "$(ratio "$check_s" "$toplevel_s")" "" "the check it replaced"
refused_s=$(awk -v a="$(median "$results" refused)" -v b="$(median "$results" words)" \
  'BEGIN { print a + b }')
row "nothing to commit (two calls)" "$(ms "$refused_s")" "$(ms "$status_s")" \
  "$(ratio "$refused_s" "$status_s")" "" "no questions follow"

# ------------------------------------------------------------------ report

printf 'git-msg benchmark: %s, %s rounds, %s CPUs, load %s before and %s after\n' \
  "$(git -C "$root" describe --always --dirty 2>/dev/null || echo unknown)" \
  "$rounds" "$(nproc)" "$load_before" "$(cut -d' ' -f1-3 /proc/loadavg)"
cat "$table"
