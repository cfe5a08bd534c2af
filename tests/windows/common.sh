# shellcheck shell=sh
# Shell functions shared by the Windows build's test scripts, which source
# this file and define fail MESSAGE themselves.

# windows_path PATH: the Linux path as Wine's programs see it. Wine's drive
# Z: is the Linux root. (winepath, a Wine program, would do the same at the
# cost of a start, and sometimes fails when started beside another test's
# Wine programs.)
windows_path() {
  printf 'Z:%s' "$1" | tr / '\\'
}

# wait_for TEST: waits up to 30 s for the shell test to hold.
wait_for() {
  tries=0
  until eval "$1"; do
    tries=$((tries + 1))
    [ "$tries" -lt 300 ] || { fail "waited in vain for: $1"; return 1; }
    sleep 0.1
  done
}
