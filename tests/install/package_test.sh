# cpack builds a Debian package that holds the binary, the manual, both
# completions, the copyright file and the changelog under /usr, depends on
# git and the libraries the binary links, and that apt accepts for
# installation. In the package configuration the .deb is the one shipped:
# lintian must pass it, and, as root, apt installs and removes it for real.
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
drwxr-xr-x root/root ./usr/share/doc/
drwxr-xr-x root/root ./usr/share/doc/git-msg/
-rw-r--r-- root/root ./usr/share/doc/git-msg/changelog.gz
-rw-r--r-- root/root ./usr/share/doc/git-msg/copyright
drwxr-xr-x root/root ./usr/share/man/
drwxr-xr-x root/root ./usr/share/man/man1/
-rw-r--r-- root/root ./usr/share/man/man1/git-msg.1.gz
drwxr-xr-x root/root ./usr/share/zsh/
drwxr-xr-x root/root ./usr/share/zsh/vendor-completions/
-rw-r--r-- root/root ./usr/share/zsh/vendor-completions/_git-msg"

field() { dpkg-deb -f "$deb" "$1"; }
apt_get() { apt-get -q -y -o DPkg::Lock::Timeout=120 "$@"; }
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
# libedit, which the binary loads itself on a terminal, is not among them;
# the package names it by hand.
if grep -q 'libedit\.so\.2' "$scratch/root/usr/bin/git-msg"; then
  grep -qx libedit2 <<<"$depends" || fail "Depends lacks libedit2, which git-msg loads: $(field Depends)"
fi

# What the package holds runs and is what was installed from the build,
# the binary fully stripped, down to the compiler's notes.
binary="$scratch/root/usr/bin/git-msg"
status=0
"$binary" -h 2>"$scratch/usage" || status=$?
expect_eq "packaged git-msg -h: exit status" "$status" 0
expect_contains "packaged git-msg -h" "$(cat "$scratch/usage")" "  -author"
for file in share/man/man1/git-msg.1.gz share/bash-completion/completions/git-msg \
  share/zsh/vendor-completions/_git-msg share/doc/git-msg/copyright share/doc/git-msg/changelog.gz; do
  cmp -s "$scratch/root/usr/$file" "$STAGE/usr/$file" || fail "packaged $file differs from the installed one"
done
sections=$(readelf -SW "$binary" | sed -n 's/^ *\[ *[0-9]*\] \([^ ]*\) .*/\1/p')
for section in .symtab .strtab .debug_info .comment .note; do
  if grep -qx -- "$section" <<<"$sections"; then
    fail "the packaged binary has a $section section"
  fi
done

# apt resolves the dependencies against this system and would install it.
# A simulation changes nothing; no lock, so a running apt elsewhere is no bother.
status=0
apt-get install --simulate -o Debug::NoLocking=1 "$deb" >"$scratch/apt.log" 2>&1 || status=$?
expect_eq "apt-get install --simulate: exit status" "$status" 0
grep -q "^Inst git-msg " "$scratch/apt.log" || fail "apt would not install it:"$'\n'"$(cat "$scratch/apt.log")"

# install_for_real: as root, apt installs the package, git runs it as
# `git msg`, man finds its page, and apt removes it again without leaving a
# file behind. The package is removed however the test ends. A git-msg that
# was installed before is left alone, and so is the step.
install_for_real() {
  if (($(id -u) != 0)); then
    echo "skipped: installing the package with apt needs root"
    return
  fi
  local state
  state=$(dpkg-query -W -f='${db:Status-Status}' git-msg 2>/dev/null || true)
  if [[ -n $state && $state != not-installed && $state != config-files ]]; then
    echo "skipped: a git-msg package is already on this system; apt install left it alone"
    return
  fi

  # Folders of the package that the system has already; they stay.
  local path
  : >"$scratch/folders-before"
  while IFS= read -r path; do
    if [[ -d $path ]]; then echo "$path" >>"$scratch/folders-before"; fi
  done < <(dpkg-deb -c "$deb" | awk '$1 ~ /^d/ {print substr($6, 2)}' | sed 's,/$,,')

  trap 'apt_get remove git-msg >/dev/null 2>&1 || true; rm -rf "$scratch"' EXIT
  status=0
  apt_get install --no-install-recommends "$(realpath "$deb")" >"$scratch/install.log" 2>&1 || status=$?
  expect_eq "apt-get install: exit status; it said:"$'\n'"$(cat "$scratch/install.log")" "$status" 0
  dpkg -L git-msg >"$scratch/files" 2>&1 || fail "dpkg -L git-msg: $(cat "$scratch/files")"

  mkdir "$scratch/installed"
  git init -q "$scratch/installed"
  status=0
  (cd "$scratch/installed" && PATH=/usr/bin:/bin git msg -h) >"$scratch/out" 2>&1 || status=$?
  expect_eq "installed git msg -h: exit status" "$status" 0
  expect_contains "installed git msg -h" "$(cat "$scratch/out")" "  -author"
  expect_eq "man -w git-msg" "$(man -w git-msg 2>&1)" /usr/share/man/man1/git-msg.1.gz

  status=0
  apt_get remove git-msg >"$scratch/remove.log" 2>&1 || status=$?
  expect_eq "apt-get remove: exit status; it said:"$'\n'"$(cat "$scratch/remove.log")" "$status" 0
  trap 'rm -rf "$scratch"' EXIT
  expect_eq "package state after removal" \
    "$(dpkg-query -W -f='${db:Status-Status}' git-msg 2>/dev/null || echo not-installed)" not-installed
  while IFS= read -r path; do
    if [[ -e $path ]] && ! grep -qxF -- "$path" "$scratch/folders-before"; then
      fail "left after removal: $path"
    fi
  done <"$scratch/files"
  echo "apt installed the package, git ran it, man found its page, apt removed it"
}

if ((PACKAGE_CONFIGURATION != 1)); then
  echo "skipped: lintian, the link and a real apt install check the package configuration" \
    "(Release with GIT_MSG_SHARED_LIBC=ON), not this build"
  finish
fi

# The C library is shared, so that its fixes reach the binary; libstdc++,
# libgcc and utf8proc are linked in (cmake/release.cmake says why).
needed=$(readelf -d "$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
grep -qx 'libc\.so\.6' <<<"$needed" || fail "the packaged binary does not link libc.so.6: ${needed//$'\n'/ }"
if grep -q 'libstdc++\|libgcc_s\|libutf8proc\|libm\.' <<<"$needed"; then
  fail "the packaged binary links more than the C library: ${needed//$'\n'/ }"
fi
grep -qx libc6 <<<"$depends" || fail "Depends lacks libc6: $(field Depends)"

# lintian, Debian's own checker, finds no error and no warning. An info or
# pedantic tag it still reports must be one that doc/DEVELOPMENT.md lists
# ("- `tag`: " and the reason it stays).
status=0
lintian --fail-on error,warning --info --pedantic "$deb" >"$scratch/lintian.log" 2>&1 || status=$?
sed -i '/^running with root privileges is not recommended!$/d' "$scratch/lintian.log"
expect_eq "lintian: exit status; it said:"$'\n'"$(cat "$scratch/lintian.log")" "$status" 0
for tag in $(sed -n 's/^[IP]: git-msg: \([^ ]*\).*/\1/p' "$scratch/lintian.log"); do
  grep -q -- "^- \`$tag\`: " "$SOURCE_DIR/doc/DEVELOPMENT.md" ||
    fail "lintian tag $tag is not explained in doc/DEVELOPMENT.md"
done

install_for_real
finish
