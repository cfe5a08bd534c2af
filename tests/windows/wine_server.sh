#!/bin/sh
# Starts Wine's server for this build's prefix and keeps it up across the
# tests (a cold start costs seconds per program, a warm one a tenth), or
# ends it. WINEPREFIX names the prefix, which the first start makes.
set -eu
case $1 in
  start)
    # Persistent: up until stop, whatever the gaps between tests. Only a
    # new server can be made persistent, so one that is up already (listing
    # the tests starts one, which lingers a few seconds) is ended first.
    wineserver -k 2>/dev/null || true
    # Its output goes nowhere: the server and the programs Wine starts in
    # the background would hold the test's output open, and ctest would
    # wait for them.
    wineserver -p </dev/null >/dev/null 2>&1
    # Makes the prefix if it is new; ends when the prefix is ready.
    wine cmd /c exit 0 </dev/null >/dev/null 2>&1
    # Wine sets TEMP, TMP and PATHEXT from the prefix's registry, over the
    # values a test gives them; without these entries a test's own come
    # through, and a test without PATHEXT has none.
    system='HKLM\System\CurrentControlSet\Control\Session Manager\Environment'
    for entry in 'HKCU\Environment:TEMP' 'HKCU\Environment:TMP' "$system:TEMP" \
      "$system:TMP" "$system:PATHEXT"; do
      wine reg delete "${entry%:*}" /v "${entry##*:}" /f </dev/null >/dev/null 2>&1 || true
    done
    ;;
  stop)
    wineserver -k || true
    ;;
esac
