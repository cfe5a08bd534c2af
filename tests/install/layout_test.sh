# What `cmake --install` puts where, for the prefixes /usr and /usr/local,
# and that the installed files are the ones built.
source "$(dirname "$0")/lib.sh"

# Mode and path of every file in a tree, sorted.
files_in() {
  (cd "$1" && find . ! -type d -printf '%m %p\n' | LC_ALL=C sort)
}

expect_eq "files installed under /usr" "$(files_in "$STAGE")" \
"644 ./usr/share/bash-completion/completions/git-msg
644 ./usr/share/man/man1/git-msg.1.gz
644 ./usr/share/zsh/vendor-completions/_git-msg
755 ./usr/bin/git-msg"

# zsh searches a different folder under /usr/local.
DESTDIR="$scratch/local" "$CMAKE" --install "$BUILD_DIR" --prefix /usr/local >/dev/null
expect_eq "files installed under /usr/local" "$(files_in "$scratch/local")" \
"644 ./usr/local/share/bash-completion/completions/git-msg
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

finish
