#!/bin/sh
# notices_check.sh MAP NOTICES BUILD_DIR [FOLDER=TREE...]: checks that
# NOTICES (an archive's, cmake/notices.cmake) holds the notice of every
# library that the link of a static git-msg took in, as the linker's map
# MAP names its files. A file of the build (BUILD_DIR, or relative to it)
# is git-msg's own, but one under a FOLDER of the build, which holds what
# was built from the Debian source tree TREE (the Windows build's utf8proc):
# that tree's source package needs a notice. Any other file must belong to
# an installed Debian package, whose source package, at its version, needs
# a notice: a section "Source package: <name> <version>" that ends with the
# package's copyright file, whole, before the next line of 78 "=". Each library is printed with its source;
# the status is 1 when a notice is missing.
set -eu
[ $# -ge 3 ] || { echo "usage: notices_check.sh MAP NOTICES BUILD_DIR [FOLDER=TREE...]" >&2; exit 2; }
map=$1
notices=$2
build_dir=$(realpath "$3")
shift 3
scratch=$(mktemp -d "${TMPDIR:-/tmp}/git-msg-notices-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
# The Windows archive's texts end their lines in "\r\n".
tr -d '\r' <"$notices" >"$scratch/notices"

# The line between two sections: 78 "=".
rule=$(printf '%078d' 0 | tr 0 =)

# check_notice SOURCE VERSION COPYRIGHT WHAT: the section of SOURCE at
# VERSION, up to the next rule, ends with the file COPYRIGHT.
check_notice() {
  awk -v head="Source package: $1 $2" -v rule="$rule" '
    $0 == head { found = 1; next }
    found && $0 == rule { exit }
    found { print }' "$scratch/notices" >"$scratch/section"
  if [ ! -s "$scratch/section" ]; then
    echo "FAIL: $4 is linked in, and NOTICES has no notice of $1 $2"
    return 1
  fi
  size=$(wc -c <"$3")
  if ! tail -c "$size" "$scratch/section" | cmp -s - "$3"; then
    echo "FAIL: NOTICES's notice of $1 $2 does not end with $3 whole"
    return 1
  fi
  echo "$4: $1 $2"
}

status=0
sed -n 's/^LOAD //p' "$map" | sort -u >"$scratch/files"
while IFS= read -r file; do
  # The linker ran in the build folder.
  case $file in /*) path=$(realpath "$file") ;; *) path=$(realpath -m "$build_dir/$file") ;; esac
  case $path in
    "$build_dir"/*)
      for pair in "$@"; do
        folder=$(realpath -m "${pair%%=*}")
        tree=${pair#*=}
        case $path in "$folder"/*) ;; *) continue ;; esac
        first=$(head -n 1 "$tree/debian/changelog")
        source=${first%% *}
        version=$(printf '%s\n' "$first" | sed 's/^[^(]*(\([^)]*\)).*/\1/')
        check_notice "$source" "$version" "$tree/debian/copyright" "$file" || status=1
      done
      continue
      ;;
  esac
  if ! owner=$(dpkg-query -S "$path" 2>/dev/null); then
    echo "FAIL: $file is linked in, and no Debian package holds it: its notice is unknown"
    status=1
    continue
  fi
  package=$(printf '%s\n' "$owner" | head -n 1 | sed 's/: .*//')
  # A .deb's copyright file is named by the package without its architecture.
  copyright=/usr/share/doc/${package%%:*}/copyright
  # shellcheck disable=SC2016
  fields=$(dpkg-query -W -f='${source:Package} ${source:Version}' "$package")
  check_notice "${fields% *}" "${fields#* }" "$copyright" "$file ($package)" || status=1
done <"$scratch/files"
exit "$status"
