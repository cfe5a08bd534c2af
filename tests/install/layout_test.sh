# What `cmake --install` puts where, for the prefixes /usr and /usr/local,
# and that the installed files are the ones built.
source "$(dirname "$0")/lib.sh"

# Mode and path of every file in a tree, sorted.
files_in() {
  (cd "$1" && find . ! -type d -printf '%m %p\n' | LC_ALL=C sort)
}

expect_eq "files installed under /usr" "$(files_in "$STAGE")" \
"644 ./usr/share/bash-completion/completions/git-msg
644 ./usr/share/doc/git-msg/changelog.gz
644 ./usr/share/doc/git-msg/copyright
644 ./usr/share/lintian/overrides/git-msg
644 ./usr/share/man/man1/git-msg.1.gz
644 ./usr/share/zsh/vendor-completions/_git-msg
755 ./usr/bin/git-msg"

# zsh searches a different folder under /usr/local.
DESTDIR="$scratch/local" "$CMAKE" --install "$BUILD_DIR" --prefix /usr/local >/dev/null
expect_eq "files installed under /usr/local" "$(files_in "$scratch/local")" \
"644 ./usr/local/share/bash-completion/completions/git-msg
644 ./usr/local/share/doc/git-msg/changelog.gz
644 ./usr/local/share/doc/git-msg/copyright
644 ./usr/local/share/man/man1/git-msg.1.gz
644 ./usr/local/share/zsh/site-functions/_git-msg
755 ./usr/local/bin/git-msg"

cmp -s "$STAGE/usr/bin/git-msg" "$BINARY" ||
  fail "the installed binary is not the one built"
cmp -s "$STAGE/usr/share/bash-completion/completions/git-msg" "$SOURCE_DIR/completions/git-msg.bash" ||
  fail "the bash completion is not completions/git-msg.bash"
cmp -s "$STAGE/usr/share/zsh/vendor-completions/_git-msg" "$SOURCE_DIR/completions/_git-msg" ||
  fail "the zsh completion is not completions/_git-msg"

# The manual is doc/git-msg.1, gzipped, with the version filled in.
manual="$STAGE/usr/share/man/man1/git-msg.1.gz"
gzip -t "$manual" || fail "the manual is not a sound gzip file"
expect_eq "installed manual" "$(zcat "$manual")" \
  "$(sed "s/@PROJECT_VERSION@/$VERSION/g" "$SOURCE_DIR/doc/git-msg.1")"
expect_contains "manual's title line" "$(zcat "$manual" | grep '^\.TH')" "\"git-msg $VERSION\""

# The copyright file states the licence in LICENSE, word for word.
copyright="$STAGE/usr/share/doc/git-msg/copyright"
cmp -s "$copyright" "$SOURCE_DIR/doc/copyright" || fail "the copyright file is not doc/copyright"
expect_contains "copyright: the project's files" "$(cat "$copyright")" \
  $'Files: *\nCopyright: 2026 the git-msg authors\nLicense: Expat\n'
licence=$(awk -v RS= '/^License: Expat\n/' "$copyright" | sed '1d; s/^ \.$//; s/^ //')
expect_eq "copyright: the Expat licence is LICENSE's" "$licence" "$(sed '1,/^Copyright/d' "$SOURCE_DIR/LICENSE" | sed '1{/^$/d}')"

# The changelog is CHANGELOG.md as a Debian changelog whose newest entry is
# this version, with each section's text, newest first.
changelog="$STAGE/usr/share/doc/git-msg/changelog.gz"
gzip -t "$changelog" || fail "the changelog is not a sound gzip file"
zcat "$changelog" >"$scratch/changelog"
parsed=$(dpkg-parsechangelog -l "$scratch/changelog" 2>&1) || fail "dpkg-parsechangelog: $parsed"
expect_eq "changelog: newest version" "$(dpkg-parsechangelog -l "$scratch/changelog" -S Version)" "$VERSION"
expect_eq "changelog: versions, newest first" \
  "$(sed -n 's/^git-msg (\(.*\)) unstable; urgency=medium$/\1/p' "$scratch/changelog")" \
  "$(sed -n 's/^## \([^ ]*\) .*/\1/p' "$SOURCE_DIR/CHANGELOG.md")"
# Each trailer's date is the section's, with the right day of the week.
dates=$(sed -n 's/^ -- .*  \(.*\)$/\1/p' "$scratch/changelog")
while IFS= read -r stamp; do
  expect_eq "changelog: date" "$(date -u -d "$stamp" '+%a, %-d %b %Y %T %z')" "$stamp"
done <<<"$dates"
expect_eq "changelog: dates, newest first" "$(while IFS= read -r stamp; do date -u -d "$stamp" +%F; done <<<"$dates")" \
  "$(sed -n 's/^## [^ ]* (\(.*\))$/\1/p' "$SOURCE_DIR/CHANGELOG.md")"
expect_eq "changelog: text of the newest entry" \
  "$(sed -n '3,/^ -- /p' "$scratch/changelog" | sed '/^ -- /d; /^$/d; s/^  \* /- /; t; s/^  //')" \
  "$(sed -n '/^## /,$p' "$SOURCE_DIR/CHANGELOG.md" | sed '1d; /^## /,$d; /^$/d')"

finish
