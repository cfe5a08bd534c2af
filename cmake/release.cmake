# How a Release binary is linked, for a fast start.
#
# git-msg runs before every commit, so its start-up should cost no more than
# starting /bin/true. Most of a dynamically linked start is the loader's
# work (mapping libstdc++, libm, libgcc_s, utf8proc and libc, then binding
# their symbols), so the Release binary is linked statically, utf8proc
# included. bench/run.sh measures the result. A static PIE relocates itself
# and costs more than a plain static binary; link-time optimisation made no
# difference. Neither is used. --gc-sections leaves out the unused parts of
# the archives.
#
# A binary that a distribution ships should take the C library's security
# fixes with the system's, so GIT_MSG_SHARED_LIBC (the package preset turns
# it on) links libc dynamically and keeps libstdc++, libgcc and utf8proc
# static: the loader then maps libc alone, as for /bin/true, and the start
# costs 1.15 times /bin/true's. With libstdc++ shared it costs 13 times, with
# utf8proc shared 1.33 times, past the goal of 1.25; doc/PERFORMANCE.md has
# the figures. The package is also built with Debian's hardening flags
# (cmake/dpkg_buildflags.cmake), and one of them, -z now, binds the 78 C
# library functions the binary calls at start rather than on first call,
# which costs about a third more: 1.48 times /bin/true. That is past the goal,
# on purpose: with -z relro it leaves no writable jump slot for a memory
# error to redirect, and it costs about one percent of the instructions of
# the git commit that follows.
#
# Debug builds, sanitizer builds (AddressSanitizer needs the dynamic
# loader) and machines without the static archives keep the dynamic link.

option(GIT_MSG_SHARED_LIBC
  "Release: link the C library dynamically, the C++ runtime and utf8proc statically" OFF)

# GIT_MSG_STATIC_PACKAGES: the Debian binary packages whose static archives
# are linked into git-msg, one list for the whole build, as dpkg names the
# packages that hold the archives (cmake/static_packages.cmake). The Debian
# package names their source packages and versions, as dpkg reports them,
# in its Static-Built-Using field (cmake/install.cmake), so that a fix in
# any of them is known to call for a rebuild, and the release archive
# carries their notices (cmake/notices.cmake). A library linked in
# statically adds its package here, before cmake/install.cmake is
# included; install.archive fails on a library of the link map that the
# list lacks. Empty when nothing is linked in statically.
set(GIT_MSG_STATIC_PACKAGES "")
# GIT_MSG_FULLY_STATIC: git-msg is linked statically, libc included, and
# runs on any Linux of its architecture (cmake/archive.cmake needs that).
set(GIT_MSG_FULLY_STATIC OFF)

if(CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT GIT_MSG_SANITIZE)
  include(CheckLinkerFlag)
  if(GIT_MSG_SHARED_LIBC)
    set(git_msg_static_flags -static-libstdc++ -static-libgcc)
    check_linker_flag(CXX "-static-libstdc++;-static-libgcc" GIT_MSG_CAN_LINK_RUNTIME_STATIC)
    set(git_msg_can_link ${GIT_MSG_CAN_LINK_RUNTIME_STATIC})
    set(git_msg_static_what "the C++ runtime")
  else()
    set(git_msg_static_flags -static)
    check_linker_flag(CXX -static GIT_MSG_CAN_LINK_STATIC)
    set(git_msg_can_link ${GIT_MSG_CAN_LINK_STATIC})
    set(git_msg_static_what "libc")
  endif()
  find_library(GIT_MSG_UTF8PROC_ARCHIVE NAMES libutf8proc.a
    HINTS ${UTF8PROC_LIBRARY_DIRS})
  mark_as_advanced(GIT_MSG_UTF8PROC_ARCHIVE)

  if(git_msg_can_link AND GIT_MSG_UTF8PROC_ARCHIVE)
    # The imported target names the shared library, which a static link
    # refuses; the archive takes its place for everything in this build.
    set_property(TARGET PkgConfig::UTF8PROC
      PROPERTY INTERFACE_LINK_LIBRARIES ${GIT_MSG_UTF8PROC_ARCHIVE})
    target_link_options(git-msg PRIVATE ${git_msg_static_flags} -Wl,--gc-sections)
    # The packages that hold the archives the link takes in: those of the
    # compiler's target (a cross compiler's are not the build machine's).
    include(${CMAKE_CURRENT_LIST_DIR}/static_packages.cmake)
    git_msg_static_package(GIT_MSG_STATIC_PACKAGES ${GIT_MSG_UTF8PROC_ARCHIVE} libutf8proc-dev)
    # The C++ runtime's archives come with the compiler's version of GCC.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      string(REGEX MATCH "^[0-9]+" git_msg_gcc_major "${CMAKE_CXX_COMPILER_VERSION}")
      git_msg_static_package(GIT_MSG_STATIC_PACKAGES libstdc++.a libstdc++-${git_msg_gcc_major}-dev)
      git_msg_static_package(GIT_MSG_STATIC_PACKAGES libgcc.a libgcc-${git_msg_gcc_major}-dev)
    endif()
    if(NOT GIT_MSG_SHARED_LIBC)
      git_msg_static_package(GIT_MSG_STATIC_PACKAGES libc.a libc6-dev)
      set(GIT_MSG_FULLY_STATIC ON)
    endif()
  else()
    message(STATUS "Static ${git_msg_static_what} or libutf8proc.a not found: "
      "the Release git-msg is linked dynamically and starts slower")
  endif()
endif()
