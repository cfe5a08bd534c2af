#!/bin/sh
# qemu_binfmt.sh QEMU COMMAND [ARG...]: runs COMMAND where every aarch64
# program, COMMAND itself or any it starts (the end-to-end tests start
# git-msg), runs under the static qemu-user QEMU, and the build machine's
# own programs (git, sh) run as they are. CMake runs the aarch64 test
# programs through it (CMAKE_CROSSCOMPILING_EMULATOR), and the install
# tests' scripts too.
#
# The kernel runs a foreign program through binfmt_misc. The machine's own
# binfmt_misc is left alone: COMMAND runs in a user and mount namespace of
# its own (unshare, no privilege needed), where a binfmt_misc instance of
# that namespace alone is mounted and told that aarch64 ELF files run under
# QEMU. The kernel opens QEMU at registration (flag F), so nothing needs to
# be found later, and each program keeps its argv[0] (flag P). Namespace
# and registration end with COMMAND's last process: nothing is left behind.
#
# Where the kernel gives a user namespace no binfmt_misc of its own (before
# Linux 6.7) or allows no user namespace, COMMAND runs under QEMU all the
# same, with a warning: it must then be an aarch64 program, and the aarch64
# programs it starts fail to run.
set -eu
[ $# -ge 2 ] || { echo "usage: qemu_binfmt.sh QEMU COMMAND [ARG...]" >&2; exit 2; }

# The ELF header of a 64-bit little-endian aarch64 program (e_machine 183),
# executable or shared (e_type 2 or 3), and which of its bytes count.
magic='\x7fELF\x02\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\xb7\x00'
mask='\xff\xff\xff\xff\xff\xff\xff\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'

in_namespace() {
  unshare --user --map-root-user --mount sh "$0" --in-namespace "$@"
}

if [ "$1" = --in-namespace ]; then
  shift
  binfmt=/proc/sys/fs/binfmt_misc
  mount -t binfmt_misc git-msg-binfmt "$binfmt"
  printf '%s' ":aarch64:M::$magic:$mask:$1:PF" >"$binfmt/register"
  shift
  exec "$@"
fi

if in_namespace "$1" true 2>/dev/null; then
  exec unshare --user --map-root-user --mount sh "$0" --in-namespace "$@"
fi
echo "qemu_binfmt.sh: no binfmt_misc of its own in a user namespace here;" \
  "aarch64 programs that $(basename "$2") starts will not run" >&2
exec "$@"
