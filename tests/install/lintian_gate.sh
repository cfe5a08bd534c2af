#!/usr/bin/env bash
# Usage: lintian_gate.sh DEB NOTES
#
# The gate a .deb must pass before it ships. lintian, Debian's own checker,
# runs with info and pedantic tags shown and overridden tags shown too; the
# gate fails on any error or warning, and on any info, pedantic or
# overridden tag that NOTES (doc/RELEASING.md) does not explain on a line
# of its own, "- `tag`: " and the reason. It prints what lintian said and
# why it failed, and exits with 0 when the package passes, 1 when not.
set -uo pipefail

deb=$1 notes=$2
output=$(lintian --info --display-info --pedantic --show-overrides --fail-on none "$deb" 2>&1)
status=$?
output=$(sed '/^running with root privileges is not recommended!$/d' <<<"$output")
printf '%s\n' "$output"
if ((status != 0)); then
  echo "lintian gate: lintian itself failed (status $status)"
  exit 1
fi

failed=0
while read -r severity tag; do
  case $severity in
    E | W)
      echo "lintian gate: $severity: $tag"
      failed=1
      ;;
    *)
      if ! grep -q -- "^- \`$tag\`: " "$notes"; then
        echo "lintian gate: $severity: $tag is not explained in $(basename "$notes")"
        failed=1
      fi
      ;;
  esac
done < <(sed -n 's/^\([EWIPOX]\): [^ :]*\( ([a-z]*)\)\{0,1\}: \([^ ]*\).*/\1 \3/p' <<<"$output")
exit "$failed"
