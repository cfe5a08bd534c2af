# The release archive (cmake/make_archive.cmake) of the fully static Release
# build: one top folder laid out as a prefix, files owned by root with fixed
# modes and the time SOURCE_DATE_EPOCH gives, and a SHA256SUMS that
# sha256sum accepts, one for all the release files of its folder. Unpacked
# into a prefix, the binary runs, man and git find its manual through PATH
# alone, and NOTICES holds the notice of every library the link map names.
source "$(dirname "$0")/lib.sh"

if [[ $FULLY_STATIC != ON ]]; then
  echo "skipped: the archive holds the fully static Release binary, which this build does not make"
  finish
fi

# A time of the caller's own wins over the commit's.
epoch=1000000000
out="$scratch/out"
mkdir "$out"
status=0
# pack OUTPUT_DIR: packs the archive into OUTPUT_DIR.
pack() {
  SOURCE_DATE_EPOCH=$epoch "$CMAKE" -DBUILD_DIR="$BUILD_DIR" -DSOURCE_DIR="$SOURCE_DIR" \
    -DNAME="$ARCHIVE_NAME" -DOUTPUT_DIR="$1" -DFULLY_STATIC=ON \
    -DSTATIC_PACKAGES="$STATIC_PACKAGES" -P "$SOURCE_DIR/cmake/make_archive.cmake"
}
pack "$out" >"$scratch/make.log" 2>&1 || status=$?
expect_eq "make_archive.cmake: exit status; it said:"$'\n'"$(cat "$scratch/make.log")" "$status" 0
archive="$out/$ARCHIVE_NAME.tar.gz"
[[ -f $archive ]] || { fail "no $archive; made: $(ls "$out")"; finish; }
expect_eq "what is made" "$(LC_ALL=C ls "$out")" "SHA256SUMS"$'\n'"$ARCHIVE_NAME.tar.gz"

status=0
(cd "$out" && sha256sum -c SHA256SUMS) >"$scratch/sums.log" 2>&1 || status=$?
expect_eq "sha256sum -c SHA256SUMS: exit status; it said:"$'\n'"$(cat "$scratch/sums.log")" "$status" 0
expect_eq "sha256sum -c SHA256SUMS" "$(cat "$scratch/sums.log")" "$ARCHIVE_NAME.tar.gz: OK"

# Every entry: permissions, owner, time and path, in the order packed.
expect_eq "archive contents" \
  "$(TZ=UTC tar -tvzf "$archive" --full-time --numeric-owner | awk '{print $1, $2, $4, $5, $6}')" \
  "$(sed "s|^\(.\{10\}\) |\1 0/0 2001-09-09 01:46:40 $ARCHIVE_NAME/|; s|/\.$|/|" <<'EOF'
drwxr-xr-x .
drwxr-xr-x bin/
-rwxr-xr-x bin/git-msg
drwxr-xr-x share/
drwxr-xr-x share/bash-completion/
drwxr-xr-x share/bash-completion/completions/
-rw-r--r-- share/bash-completion/completions/git-msg
drwxr-xr-x share/doc/
drwxr-xr-x share/doc/git-msg/
-rw-r--r-- share/doc/git-msg/CHANGELOG.md
-rw-r--r-- share/doc/git-msg/INSTALL
-rw-r--r-- share/doc/git-msg/LICENSE
-rw-r--r-- share/doc/git-msg/NOTICES
-rw-r--r-- share/doc/git-msg/changelog.gz
-rw-r--r-- share/doc/git-msg/copyright
drwxr-xr-x share/man/
drwxr-xr-x share/man/man1/
-rw-r--r-- share/man/man1/git-msg.1.gz
drwxr-xr-x share/zsh/
drwxr-xr-x share/zsh/site-functions/
-rw-r--r-- share/zsh/site-functions/_git-msg
EOF
)"

# Packed beside the other release files of a folder (another build's
# archive, the .deb), the archive gets its line in the one SHA256SUMS that
# names them all, in name order; a line for a file that is gone is dropped,
# and a file that is no release file gets none.
beside="$scratch/beside"
mkdir "$beside"
echo deb >"$beside/git-msg_${VERSION}_amd64.deb"
echo zip >"$beside/git-msg-$VERSION-x86_64-windows.zip"
echo notes >"$beside/notes.txt"
printf '%064d  git-msg-0.0.1-x86_64-linux.tar.gz\n' 0 >"$beside/SHA256SUMS"
status=0
pack "$beside" >"$scratch/make.log" 2>&1 || status=$?
expect_eq "make_archive.cmake beside others: exit status; it said:"$'\n'"$(cat "$scratch/make.log")" "$status" 0
status=0
(cd "$beside" && sha256sum -c SHA256SUMS) >"$scratch/sums.log" 2>&1 || status=$?
expect_eq "sha256sum -c SHA256SUMS beside others: exit status" "$status" 0
expect_eq "sha256sum -c SHA256SUMS beside others" "$(cat "$scratch/sums.log")" \
  "$(printf '%s: OK\n' "$ARCHIVE_NAME.tar.gz" "git-msg-$VERSION-x86_64-windows.zip" \
    "git-msg_${VERSION}_amd64.deb" | LC_ALL=C sort)"

# Installing is unpacking into a prefix.
prefix="$scratch/prefix"
mkdir "$prefix"
tar -xzf "$archive" -C "$prefix" --strip-components=1
binary="$prefix/bin/git-msg"
readelf -lW "$binary" | grep -q INTERP && fail "the archive's binary asks for a dynamic loader"
status=0
"$binary" -h 2>"$scratch/usage" || status=$?
expect_eq "bin/git-msg -h: exit status" "$status" 0
expect_contains "bin/git-msg -h" "$(cat "$scratch/usage")" "  -author"
for file in LICENSE CHANGELOG.md; do
  cmp -s "$prefix/share/doc/git-msg/$file" "$SOURCE_DIR/$file" || fail "the archive's $file is not $file"
done
# The notices: each library that the link map names has its section, the
# LGPL's text (glibc) and the GCC Runtime Library Exception are there, and
# the check fails on NOTICES without utf8proc's section.
notices="$prefix/share/doc/git-msg/NOTICES"
check=$SOURCE_DIR/tests/install/notices_check.sh
status=0
sh "$check" "$BINARY.map" "$notices" "$BUILD_DIR" >"$scratch/notices.log" 2>&1 || status=$?
expect_eq "notices_check.sh: exit status; it said:"$'\n'"$(cat "$scratch/notices.log")" "$status" 0
for library in libc.a libstdc++.a libgcc.a libutf8proc.a; do
  grep -q "/$library (" "$scratch/notices.log" || fail "the link map names no $library"
done
notices_text=$(cat "$notices")
expect_contains "NOTICES" "$notices_text" "GNU LESSER GENERAL PUBLIC LICENSE"$'\n'"                       Version 2.1"
expect_contains "NOTICES" "$notices_text" "GCC RUNTIME LIBRARY EXCEPTION"
expect_contains "NOTICES" "$notices_text" "Source package: utf8proc "
awk '/^Source package: utf8proc / { skip = 1 } /^=+$/ { skip = 0 } !skip' "$notices" >"$scratch/NOTICES"
status=0
sh "$check" "$BINARY.map" "$scratch/NOTICES" "$BUILD_DIR" >"$scratch/notices.log" 2>&1 || status=$?
expect_eq "notices_check.sh without utf8proc's notice: exit status" "$status" 1
expect_contains "notices_check.sh without utf8proc's notice" "$(cat "$scratch/notices.log")" \
  "libutf8proc.a (libutf8proc-dev:"

install_text=$(cat "$prefix/share/doc/git-msg/INSTALL")
expect_contains "INSTALL" "$install_text" "tar -xzf $ARCHIVE_NAME.tar.gz -C ~/.local --strip-components=1"
[[ $install_text != *@* ]] || fail "INSTALL has a placeholder left: $(grep @ <<<"$install_text")"

# With the prefix's bin on PATH, and no MANPATH, man and `git msg --help`
# find the manual beside it, as under ~/.local or /usr/local.
export PATH="$prefix/bin:$PATH"
expect_eq "man -w git-msg" "$(man -w git-msg 2>&1)" "$prefix/share/man/man1/git-msg.1.gz"
git init -q "$scratch/repo"
manual=$(cd "$scratch/repo" && MANPAGER=cat PAGER=cat MANWIDTH=80 git msg --help 2>&1) ||
  fail "git msg --help failed: $manual"
expect_contains "git msg --help" "$manual" "GIT-MSG(1)"

finish
