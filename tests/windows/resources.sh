#!/bin/sh
# resources.sh WINDRES OBJDUMP PROGRAM VERSION SOURCE_DIR: fails unless
# PROGRAM is marked terminal-server aware and carries the version resource
# of VERSION, with LICENSE's notice, and cmake/windows/git-msg.exe.manifest
# as its manifest, byte for byte, with the settings it must hold.
set -eu
windres=$1
objdump=$2
program=$3
version=$4
source_dir=$5
scratch=$(mktemp -d "${TMPDIR:-/tmp}/git-msg-resources-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
# A signal ends the script through its exit, so that the folder goes too.
trap 'exit 1' HUP INT TERM

failures=0
fail() {
  printf '%s\n' "FAIL: $*"
  failures=$((failures + 1))
}

"$objdump" -p "$program" >"$scratch/headers"
sed -n '/^DllCharacteristics/,/^SizeOfStackReserve/p' "$scratch/headers" |
  grep -qw TERMINAL_SERVICE_AWARE || fail "not terminal-server aware"

"$windres" -i "$program" -O rc >"$scratch/rc"
sed 's/^ *//' "$scratch/rc" >"$scratch/lines"
# The fixed part's numbers, "0, 1, 0, 0" for 0.1.0.
numbers="$(printf '%s' "$version" | sed 's/\./, /g'), 0"
copyright="$(grep '^Copyright ' "$source_dir/LICENSE" | head -n 1). $(head -n 1 "$source_dir/LICENSE")"
for line in "FILEVERSION $numbers" "PRODUCTVERSION $numbers" \
  "VALUE \"FileVersion\", \"$version\"" "VALUE \"ProductVersion\", \"$version\"" \
  'VALUE "ProductName", "git-msg"' 'VALUE "OriginalFilename", "git-msg.exe"' \
  "VALUE \"LegalCopyright\", \"$copyright\"" 'VALUE "Translation", 0x409, 1200'; do
  grep -qxF -- "$line" "$scratch/lines" || fail "no version line: $line"
done
grep -qE '^VALUE "FileDescription", "[^"]+"$' "$scratch/lines" || fail "no FileDescription"

# The manifest, from windres's text of it: one quoted line per line of the
# file, with "" for " and \n for the line end.
sed -n '/^1 24 /,/^END/p' "$scratch/rc" | sed -n 's/^  "\(.*\)\\n"$/\1/p' |
  sed 's/""/"/g' >"$scratch/manifest"
cmp -s "$scratch/manifest" "$source_dir/cmake/windows/git-msg.exe.manifest" || {
  fail "the manifest differs from cmake/windows/git-msg.exe.manifest:"
  diff "$scratch/manifest" "$source_dir/cmake/windows/git-msg.exe.manifest" || true
}
for setting in '<requestedExecutionLevel level="asInvoker" uiAccess="false"/>' \
  '<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>' \
  '<longPathAware xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">true</longPathAware>' \
  '<activeCodePage xmlns="http://schemas.microsoft.com/SMI/2019/WindowsSettings">UTF-8</activeCodePage>'; do
  grep -qF -- "$setting" "$scratch/manifest" || fail "the manifest lacks $setting"
done
[ "$failures" -eq 0 ]
