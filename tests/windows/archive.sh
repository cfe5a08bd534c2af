#!/bin/sh
# archive.sh SOURCE_DIR BUILD_DIR NAME: packs the Windows release
# archive twice, in two time zones and under two umasks, and checks that
# both are the same bytes and hold, in one top folder, git-msg.exe as built
# and the texts (both READMEs, INSTALL, LICENSE, CHANGELOG.md) with
# Windows' line ends and nothing else changed.
set -eu
source_dir=$1
build_dir=$2
name=$3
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
      -DOUTPUT_DIR="$scratch/$n" -P "$source_dir/cmake/make_windows_archive.cmake"
  ) >/dev/null
done
cmp "$scratch/1/$name.zip" "$scratch/2/$name.zip"
(cd "$scratch/1" && sha256sum -c SHA256SUMS)
names=$(cmake -E tar tf "$scratch/1/$name.zip" | tr '\n' ' ')
want="$name/CHANGELOG.md $name/INSTALL $name/LICENSE $name/README.md $name/README.zh-CN.md"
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
[ "$failures" -eq 0 ]
