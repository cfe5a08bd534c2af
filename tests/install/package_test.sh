# cpack builds a Debian package that holds the binary, the manual and both
# completions under /usr, depends on git and the libraries the binary links,
# and that apt accepts for installation.
source "$(dirname "$0")/lib.sh"

"$CPACK" --config "$BUILD_DIR/CPackConfig.cmake" -G DEB -B "$scratch/package" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log" >&2; fail "cpack failed"; finish; }
arch=$(dpkg --print-architecture)
deb="$scratch/package/git-msg_${VERSION}_$arch.deb"
[[ -f $deb ]] || { fail "no $deb; made: $(ls "$scratch/package")"; finish; }

# Every entry: permissions, owner and path.
expect_eq "package contents" "$(dpkg-deb -c "$deb" | awk '{print $1, $2, $6}')" \
"drwxr-xr-x root/root ./usr/
drwxr-xr-x root/root ./usr/bin/
-rwxr-xr-x root/root ./usr/bin/git-msg
drwxr-xr-x root/root ./usr/share/
drwxr-xr-x root/root ./usr/share/bash-completion/
drwxr-xr-x root/root ./usr/share/bash-completion/completions/
-rw-r--r-- root/root ./usr/share/bash-completion/completions/git-msg
drwxr-xr-x root/root ./usr/share/man/
drwxr-xr-x root/root ./usr/share/man/man1/
-rw-r--r-- root/root ./usr/share/man/man1/git-msg.1.gz
drwxr-xr-x root/root ./usr/share/zsh/
drwxr-xr-x root/root ./usr/share/zsh/vendor-completions/
-rw-r--r-- root/root ./usr/share/zsh/vendor-completions/_git-msg"

field() { dpkg-deb -f "$deb" "$1"; }
expect_eq "Package" "$(field Package)" git-msg
expect_eq "Version" "$(field Version)" "$VERSION"
expect_eq "Architecture" "$(field Architecture)" "$arch"
expect_eq "Section" "$(field Section)" vcs
[[ -n $(field Maintainer) ]] || fail "no Maintainer"
# git, which git-msg runs, and a package for each shared library the binary
# needs (none for the static Release link).
depends=$(field Depends | sed 's/ ([^)]*)//g; s/, /\n/g')
grep -qx git <<<"$depends" || fail "Depends lacks git: $(field Depends)"
dpkg-deb -x "$deb" "$scratch/root"
for library in $(readelf -d "$scratch/root/usr/bin/git-msg" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
  owners=$(dpkg -S "*/$library" | cut -d: -f1 | sed 's/, /\n/g')
  grep -qxF -f <(echo "$owners") <<<"$depends" ||
    fail "Depends has none of the packages holding $library ($(echo $owners)): $(field Depends)"
done

# What the package holds runs and is what was installed from the build.
status=0
"$scratch/root/usr/bin/git-msg" -h 2>"$scratch/usage" || status=$?
expect_eq "packaged git-msg -h: exit status" "$status" 0
expect_contains "packaged git-msg -h" "$(cat "$scratch/usage")" "  -author"
for file in share/man/man1/git-msg.1.gz share/bash-completion/completions/git-msg \
  share/zsh/vendor-completions/_git-msg; do
  cmp -s "$scratch/root/usr/$file" "$STAGE/usr/$file" || fail "packaged $file differs from the installed one"
done

# apt resolves the dependencies against this system and would install it.
# A simulation changes nothing; no lock, so a running apt elsewhere is no bother.
status=0
apt-get install --simulate -o Debug::NoLocking=1 "$deb" >"$scratch/apt.log" 2>&1 || status=$?
expect_eq "apt-get install --simulate: exit status" "$status" 0
grep -q "^Inst git-msg " "$scratch/apt.log" || fail "apt would not install it:"$'\n'"$(cat "$scratch/apt.log")"

finish
