# Installs the build into a fresh staging folder with the prefix /usr, as the
# Debian package lays it out; the other install tests look at that tree.
source "$(dirname "$0")/lib.sh"

rm -rf "$STAGE"
DESTDIR="$STAGE" "$CMAKE" --install "$BUILD_DIR" --prefix /usr
