#!/bin/sh
# archive.sh SOURCE_DIR BUILD_DIR NAME: packs the Windows release
# archive twice, in two time zones and under two umasks, and checks that
# both are the same bytes and hold git-msg.exe, LICENSE and CHANGELOG.md in
# one top folder.
set -eu
source_dir=$1
build_dir=$2
name=$3
scratch=$(mktemp -d "${TMPDIR:-/tmp}/git-msg-zip-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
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
want="$name/CHANGELOG.md $name/LICENSE $name/git-msg.exe "
[ "$names" = "$want" ] || { echo "the archive holds: $names"; exit 1; }
