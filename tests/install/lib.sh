# Shared by the install tests, which are bash scripts run by ctest. ctest
# passes, from tests/install/CMakeLists.txt: BUILD_DIR (the build under
# test), BINARY (the git-msg built there), SOURCE_DIR, STAGE (where the
# install.stage fixture installed the build with the prefix /usr), VERSION
# (the project's), the CMAKE and CPACK programs, CXX (the C++ compiler),
# PACKAGE_CONFIGURATION (1 when the build is configured as the shipped
# Debian package is), ARCHIVE_NAME (the release archive's, without .tar.gz)
# FULLY_STATIC (ON when git-msg is linked statically, libc included) and
# STATIC_PACKAGES (GIT_MSG_STATIC_PACKAGES, with commas).
set -euo pipefail

failures=0

fail() {
  printf 'FAIL: %s\n' "$*" >&2
  failures=$((failures + 1))
}

# expect_eq WHAT GOT WANT
expect_eq() {
  if [[ $2 != "$3" ]]; then
    fail "$1"$'\n'"--- got:"$'\n'"$2"$'\n'"--- want:"$'\n'"$3"
  fi
}

# expect_contains WHAT TEXT PART
expect_contains() {
  if [[ $2 != *"$3"* ]]; then
    fail "$1: no \"$3\" in:"$'\n'"$2"
  fi
}

# Ends the script with its verdict.
finish() {
  if ((failures > 0)); then
    printf '%d check(s) failed\n' "$failures" >&2
    exit 1
  fi
  echo "all checks passed"
  exit 0
}

scratch=$(mktemp -d "${TMPDIR:-/tmp}/git-msg-install-test.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# Keeps git, man and the completions away from the developer's own settings.
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config"
export GIT_CONFIG_NOSYSTEM=1
export GIT_AUTHOR_NAME="A U Thor" GIT_AUTHOR_EMAIL="author@example.com"
export GIT_COMMITTER_NAME="C O Mitter" GIT_COMMITTER_EMAIL="committer@example.com"
unset GIT_DIR GIT_WORK_TREE GIT_EXEC_PATH MANPATH MANOPT
mkdir -p "$HOME"

# The option names the installed binary lists in its usage text, one a line.
usage_options() {
  "$STAGE/usr/bin/git-msg" -h 2>&1 | sed -n 's/^  -\([^[:space:]]*\).*/\1/p'
}
