# cpack builds a Debian package that holds the binary, the manual, both
# completions, the copyright file and the changelog under /usr, depends on
# git and the libraries the binary links, and that apt accepts for
# installation. In the package configuration the .deb is the one shipped:
# it declares what is linked in statically, lintian's gate must pass it
# (and fail on planted faults), and, as root, apt installs and removes it
# for real.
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
drwxr-xr-x root/root ./usr/share/lintian/
drwxr-xr-x root/root ./usr/share/lintian/overrides/
-rw-r--r-- root/root ./usr/share/lintian/overrides/git-msg
drwxr-xr-x root/root ./usr/share/man/
drwxr-xr-x root/root ./usr/share/man/man1/
-rw-r--r-- root/root ./usr/share/man/man1/git-msg.1.gz
drwxr-xr-x root/root ./usr/share/zsh/
drwxr-xr-x root/root ./usr/share/zsh/vendor-completions/
-rw-r--r-- root/root ./usr/share/zsh/vendor-completions/_git-msg"

# Every file and member carries one time: in a git checkout, that of the
# last commit (SOURCE_DATE_EPOCH is not set here, so cpack takes that).
times=$(dpkg-deb --fsys-tarfile "$deb" | TZ=UTC tar -tv --full-time | awk '{print $4, $5}' | sort -u)
times+=$'\n'$(TZ=UTC ar tv "$deb" | awk '{print $4, $5, $6, $7}' | sort -u)
if commit_time=$(git -C "$SOURCE_DIR" log -1 --format=%ct 2>/dev/null) &&
  [[ $(git -C "$SOURCE_DIR" rev-parse --show-toplevel) -ef $SOURCE_DIR ]]; then
  expect_eq "times in the package" "$times" \
    "$(TZ=UTC date -d "@$commit_time" '+%F %T')"$'\n'"$(TZ=UTC date -d "@$commit_time" '+%b %-d %H:%M %Y')"
fi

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
holders=""
for library in $(readelf -d "$scratch/root/usr/bin/git-msg" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
  owners=$(dpkg -S "*/$library" | cut -d: -f1 | sed 's/, /\n/g')
  grep -qxF -f <(echo "$owners") <<<"$depends" ||
    fail "Depends has none of the packages holding $library ($(echo $owners)): $(field Depends)"
  holders+=$owners$'\n'
done
# And nothing more: the binary loads no library of its own accord, so a
# package named by hand beside git would be a stale one.
while IFS= read -r package; do
  [[ $package == git ]] && continue
  grep -qxF -- "$package" <<<"$holders" ||
    fail "Depends names $package, which holds no library the binary links: $(field Depends)"
done <<<"$depends"

# What the package holds runs and is what was installed from the build,
# the binary fully stripped, down to the compiler's notes.
binary="$scratch/root/usr/bin/git-msg"
status=0
"$binary" -h 2>"$scratch/usage" || status=$?
expect_eq "packaged git-msg -h: exit status" "$status" 0
expect_contains "packaged git-msg -h" "$(cat "$scratch/usage")" "  -author"
for file in share/man/man1/git-msg.1.gz share/bash-completion/completions/git-msg \
  share/zsh/vendor-completions/_git-msg share/doc/git-msg/copyright share/doc/git-msg/changelog.gz \
  share/lintian/overrides/git-msg; do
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
# `git msg`, dpkg lists its files as packaged, man finds its page among the
# others, and apt removes it again without leaving a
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
  # What the package put on the system, as dpkg lists it: its own entries,
  # each file as packaged; not what man or PATH find first, which may be a
  # git-msg installed from source under /usr/local.
  expect_eq "dpkg -L git-msg" "$(grep -vx '/\.' "$scratch/files" | sort)" \
    "$(dpkg-deb -c "$deb" | awk '{print substr($6, 2)}' | sed 's,/$,,' | grep . | sort)"
  while IFS= read -r path; do
    if [[ -f $scratch/root$path ]] && ! cmp -s "$path" "$scratch/root$path"; then
      fail "installed $path differs from the packaged one"
    fi
  done <"$scratch/files"
  # man finds the package's page among all it knows.
  grep -qxF /usr/share/man/man1/git-msg.1.gz <(man -aw git-msg 2>&1) ||
    fail "man -aw git-msg lacks the package's page: $(man -aw git-msg 2>&1)"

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
  echo "apt installed the package, git ran it, dpkg listed its files, man found its page, apt removed it"
}

if ((PACKAGE_CONFIGURATION != 1)); then
  echo "skipped: lintian, the link and a real apt install check the package configuration" \
    "(Release with GIT_MSG_SHARED_LIBC=ON and GIT_MSG_DPKG_BUILDFLAGS=ON), not this build"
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

# What is linked in statically is declared: Static-Built-Using names, with
# the version dpkg reports, the source package of each archive that the
# compiler's runtime and utf8proc bring in.
source_of() {
  local package
  # The package as dpkg names it, with its architecture where one of
  # another is installed beside it (libutf8proc-dev:amd64).
  package=$(dpkg -S "$1" | head -n 1 | sed 's/: .*//')
  dpkg-query -W -f='${source:Package} (= ${source:Version})' "$package"
}
static_built_using=$(field Static-Built-Using | sed 's/, /\n/g')
for archive in "$("$CXX" -print-file-name=libstdc++.a)" "$("$CXX" -print-file-name=libgcc.a)" \
  "$(dpkg -L "libutf8proc-dev:$arch" | grep '/libutf8proc\.a$')"; do
  source=$(source_of "$(realpath "$archive")")
  grep -qxF -- "$source" <<<"$static_built_using" ||
    fail "Static-Built-Using lacks $source, the source of $archive: $(field Static-Built-Using)"
done

# lintian, Debian's own checker, with info, pedantic and overridden tags
# shown: no error or warning, and every other tag explained in
# doc/RELEASING.md (tests/install/lintian_gate.sh).
gate=$SOURCE_DIR/tests/install/lintian_gate.sh
notes=$SOURCE_DIR/doc/RELEASING.md
status=0
bash "$gate" "$deb" "$notes" >"$scratch/lintian.log" 2>&1 || status=$?
expect_eq "lintian gate: exit status; it said:"$'\n'"$(cat "$scratch/lintian.log")" "$status" 0

# The gate can fail. Each row plants one fault, in a copy of the package
# that dpkg-deb rebuilds, or takes the tag's reason out of the notes; the
# gate must fail and name the tag. A row: tag | what is planted | the
# change, run in the unpacked copy, or "notes without it".
dpkg-deb -R "$deb" "$scratch/unpacked"
while IFS='|' read -r tag what change; do
  planted=$scratch/planted.deb
  cp "$notes" "$scratch/notes"
  if [[ $change == "notes without it" ]]; then
    planted=$deb
    grep -v -- "^- \`$tag\`: " "$notes" >"$scratch/notes"
  else
    rm -rf "$scratch/planted" "$planted"
    cp -a "$scratch/unpacked" "$scratch/planted"
    (cd "$scratch/planted" && eval "$change")
    dpkg-deb --root-owner-group -Zgzip -b "$scratch/planted" "$planted" >/dev/null
  fi
  status=0
  bash "$gate" "$planted" "$scratch/notes" >"$scratch/planted.log" 2>&1 || status=$?
  expect_eq "lintian gate with $what: exit status; it said:"$'\n'"$(cat "$scratch/planted.log")" "$status" 1
  grep -q -- "^lintian gate: .*$tag" "$scratch/planted.log" ||
    fail "lintian gate with $what does not name $tag:"$'\n'"$(cat "$scratch/planted.log")"
done <<'ROWS'
non-standard-dir-perm|a folder of mode 0700 (a warning)|chmod 0700 usr/share/doc/git-msg
spelling-in-override-comment|a misspelt override comment (a pedantic tag)|sed -i '1i # teh reason' usr/share/lintian/overrides/git-msg && find usr -type f -exec md5sum {} + >DEBIAN/md5sums
package-contains-empty-directory|an empty folder (an info tag)|mkdir -m 0755 usr/share/git-msg
hardening-no-fortify-functions|an override the notes do not explain|notes without it
ROWS

install_for_real
finish
