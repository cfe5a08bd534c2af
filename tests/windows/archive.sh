#!/bin/sh
# archive.sh SOURCE_DIR BUILD_DIR NAME STATIC_PACKAGES UTF8PROC_SOURCE:
# packs the Windows release archive twice, in two time zones and under two
# umasks, and checks that both are the same bytes and hold, in one top
# folder, git-msg.exe as built, the texts (both READMEs, INSTALL, LICENSE,
# CHANGELOG.md) with Windows' line ends and nothing else changed, and
# NOTICES, with the notice of each library that git-msg.exe's link map
# names (tests/install/notices_check.sh; utf8proc is built along from
# UTF8PROC_SOURCE).
set -eu
source_dir=$1
build_dir=$2
name=$3
static_packages=$4
utf8proc_source=$5
scratch=$(mktemp -d "${TMPDIR:-/tmp}/git-msg-zip-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
# A signal ends the script through its exit, so that the folder goes too.
trap 'exit 1' HUP INT TERM
for run in 1:022:UTC 2:077:Asia/Shanghai; do
  n=${run%%:*}
  rest=${run#*:}
  mkdir "$scratch/$n"
  (
    umask "${rest%%:*}"
    TZ=${rest#*:} cmake -DBUILD_DIR="$build_dir" -DSOURCE_DIR="$source_dir" -DNAME="$name" \
      -DOUTPUT_DIR="$scratch/$n" -DSTATIC_PACKAGES="$static_packages" \
      -DSOURCE_TREES="$utf8proc_source" -P "$source_dir/cmake/make_windows_archive.cmake"
  ) >/dev/null
done
cmp "$scratch/1/$name.zip" "$scratch/2/$name.zip"
(cd "$scratch/1" && sha256sum -c SHA256SUMS)
names=$(cmake -E tar tf "$scratch/1/$name.zip" | tr '\n' ' ')
want="$name/CHANGELOG.md $name/INSTALL $name/LICENSE $name/NOTICES $name/README.md"
want="$want $name/README.zh-CN.md"
want="$want $name/git-msg.exe "
[ "$names" = "$want" ] || { echo "the archive holds: $names"; exit 1; }

mkdir "$scratch/unpacked"
(cd "$scratch/unpacked" && cmake -E tar xf "$scratch/1/$name.zip")
top="$scratch/unpacked/$name"
failures=0
cmp "$top/git-msg.exe" "$build_dir/git-msg.exe" || failures=$((failures + 1))
linux_name=${name%-windows}-linux
sed "s/@NAME@/$linux_name/g" "$source_dir/doc/INSTALL" >"$scratch/INSTALL"
for text in CHANGELOG.md INSTALL LICENSE README.md README.zh-CN.md; do
  source="$source_dir/$text"
  [ "$text" != INSTALL ] || source="$scratch/INSTALL"
  # Each line ends in "\r\n", and taking the "\r" away gives the source.
  if tr -d '\r' <"$top/$text" | cmp -s - "$source" &&
    [ "$(tr -cd '\r' <"$top/$text" | wc -c)" -eq "$(wc -l <"$source")" ]; then
    :
  else
    echo "$text is not its source with Windows' line ends"
    failures=$((failures + 1))
  fi
done
grep -qF "tar -xzf $linux_name.tar.gz" "$top/INSTALL" || {
  echo "INSTALL does not name $linux_name.tar.gz"
  failures=$((failures + 1))
}
# NOTICES: Windows' line ends, the notice of every library linked in, and
# the check fails on NOTICES without utf8proc's notice.
if [ "$(tr -cd '\r' <"$top/NOTICES" | wc -c)" -ne "$(wc -l <"$top/NOTICES")" ]; then
  echo "NOTICES does not end each line in CR LF"
  failures=$((failures + 1))
fi
check="$source_dir/tests/install/notices_check.sh"
if ! sh "$check" "$build_dir/git-msg.exe.map" "$top/NOTICES" "$build_dir" \
  "$build_dir/utf8proc=$utf8proc_source" >"$scratch/notices.log"; then
  cat "$scratch/notices.log"
  failures=$((failures + 1))
fi
for library in libstdc++.a libgcc.a libpthread.a libmingw32.a libutf8proc.a; do
  grep -q "/${library}[ :]" "$scratch/notices.log" || {
    echo "the link map names no $library"
    failures=$((failures + 1))
  }
done
tr -d '\r' <"$top/NOTICES" |
  awk '/^Source package: utf8proc / { skip = 1 } /^=+$/ { skip = 0 } !skip' >"$scratch/NOTICES"
if sh "$check" "$build_dir/git-msg.exe.map" "$scratch/NOTICES" "$build_dir" \
  "$build_dir/utf8proc=$utf8proc_source" >"$scratch/notices.log" ||
  ! grep -q "libutf8proc.a is linked in, and NOTICES has no notice of utf8proc" "$scratch/notices.log"; then
  echo "notices_check.sh passes NOTICES without utf8proc's notice:"
  cat "$scratch/notices.log"
  failures=$((failures + 1))
fi
[ "$failures" -eq 0 ]
