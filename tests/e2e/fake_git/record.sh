#!/bin/sh
# Stands in for git and records how it was started. FAKE_GIT_RECORD names a
# directory that receives:
#   args     each argument on a line of its own
#   path     the argument after -F
#   message  a byte-for-byte copy of that file
#   mode     that file's permission bits, in octal
#   fds      one line per open descriptor: its number and where it points
# Afterwards, when the test left a file "then" in that directory, it is run
# in this shell: it can print, exit with a status or kill this process.
#
# `git rev-parse ...` (asked after a refused commit) is recorded apart, in
# rev-parse.args and rev-parse.fds, and then runs the file "rev-parse" if
# the test left one; without it, it fails as git does outside a repository.
set -eu
record=${FAKE_GIT_RECORD:?}

if [ "${1-}" = "rev-parse" ]; then
  : >"$record/rev-parse.fds"
  # ls runs in a child, so the listing holds none of this loop's own
  # descriptors (a glob would show the one it reads the folder through);
  # the names are plain numbers.
  # shellcheck disable=SC2045
  for fd in $(ls /proc/$$/fd); do
    printf '%s %s\n' "$fd" "$(readlink "/proc/$$/fd/$fd" || true)" >>"$record/rev-parse.fds"
  done
  printf '%s\n' "$@" >"$record/rev-parse.args"
  if [ -f "$record/rev-parse" ]; then
    . "$record/rev-parse"
  fi
  exit 128
fi

# Taken first, before this script opens anything of its own on purpose.
fds=
# shellcheck disable=SC2045 # as above: numbers only, and no descriptor of ours
for fd in $(ls /proc/$$/fd); do
  fds="$fds$fd $(readlink "/proc/$$/fd/$fd" || true)
"
done
printf '%s' "$fds" >"$record/fds"

: >"$record/args"
previous=
for argument in "$@"; do
  printf '%s\n' "$argument" >>"$record/args"
  if [ "$previous" = "-F" ]; then
    printf '%s' "$argument" >"$record/path"
    cp "$argument" "$record/message"
    stat -c %a "$argument" >"$record/mode"
  fi
  previous=$argument
done

if [ -f "$record/then" ]; then
  . "$record/then"
fi
exit 0
