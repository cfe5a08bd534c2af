#!/bin/sh
# dlls.sh OBJDUMP PROGRAM: fails unless PROGRAM imports from Windows' own
# DLLs alone.
set -eu
dlls=$("$1" -p "$2" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z')
echo "$dlls"
[ -n "$dlls" ] || { echo "no DLL names found"; exit 1; }
others=$(echo "$dlls" | grep -vxE 'kernel32\.dll|msvcrt\.dll|shell32\.dll|bcrypt\.dll') || true
[ -z "$others" ] || { echo "not Windows' own: $others"; exit 1; }
