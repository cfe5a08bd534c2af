# Settings that make the Release binary start fast.
#
# git-msg runs before every commit, so its start-up should cost less than
# starting /bin/true. Most of a dynamically linked start is the loader's
# work (mapping libstdc++, libm, libgcc_s, utf8proc and libc, then binding
# their symbols), so the Release binary is linked statically, utf8proc
# included. bench/run.sh measures the result. Linking only the C++ runtime
# statically still leaves the loader in place and starts slower than
# /bin/true; a static PIE relocates itself and costs more than a plain
# static binary; link-time optimisation made no difference. None of them
# is used. --gc-sections leaves out the unused parts of the archives.
#
# Debug builds, sanitizer builds (AddressSanitizer needs the dynamic
# loader) and machines without the static archives keep the dynamic link.

if(CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT GIT_MSG_SANITIZE)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -static GIT_MSG_CAN_LINK_STATIC)
  find_library(GIT_MSG_UTF8PROC_ARCHIVE NAMES libutf8proc.a
    HINTS ${UTF8PROC_LIBRARY_DIRS})
  mark_as_advanced(GIT_MSG_UTF8PROC_ARCHIVE)

  if(GIT_MSG_CAN_LINK_STATIC AND GIT_MSG_UTF8PROC_ARCHIVE)
    # The imported target names the shared library, which a static link
    # refuses; the archive takes its place for everything in this build.
    set_property(TARGET PkgConfig::UTF8PROC
      PROPERTY INTERFACE_LINK_LIBRARIES ${GIT_MSG_UTF8PROC_ARCHIVE})
    target_link_options(git-msg PRIVATE -static -Wl,--gc-sections)
  else()
    message(STATUS "Static libc or libutf8proc.a not found: "
      "the Release git-msg is linked dynamically and starts slower")
  endif()
endif()
