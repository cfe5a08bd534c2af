# Cross-compiling for Linux on 64-bit Arm with Debian's cross compiler
# (g++-aarch64-linux-gnu) and the arm64 build of utf8proc
# (libutf8proc-dev:arm64, through dpkg's multiarch). The arm64 preset names
# this file. The tests then run under qemu-user (below).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(GIT_MSG_CROSS_PREFIX aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${GIT_MSG_CROSS_PREFIX}-gcc)
set(CMAKE_CXX_COMPILER ${GIT_MSG_CROSS_PREFIX}-g++)

# The cross compiler's own libraries live in /usr/aarch64-linux-gnu, the
# multiarch packages' in /usr/lib/aarch64-linux-gnu; programs (git, tar)
# are the build machine's.
set(CMAKE_FIND_ROOT_PATH /usr/${GIT_MSG_CROSS_PREFIX} /usr)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads the arm64 packages' files only, never the build
# machine's.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${GIT_MSG_CROSS_PREFIX}/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# The test programs run under the static qemu-user, in a namespace where
# the aarch64 programs they start run under it too (cmake/qemu_binfmt.sh).
# QEMU gets no -L: git-msg is static and needs no loader, and a dynamically
# linked test program finds the arm64 loader and libraries (libc6:arm64,
# libstdc++6:arm64) where multiarch puts them. With -L /usr/aarch64-linux-gnu
# the forked child of a dynamically linked aarch64 program hangs.
find_program(GIT_MSG_QEMU_AARCH64 NAMES qemu-aarch64-static)
if(GIT_MSG_QEMU_AARCH64)
  set(CMAKE_CROSSCOMPILING_EMULATOR sh ${CMAKE_CURRENT_LIST_DIR}/qemu_binfmt.sh
    ${GIT_MSG_QEMU_AARCH64})
endif()
