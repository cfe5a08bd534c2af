# What the system offers beyond POSIX.1-2008, found by configure checks and
# written to generated/platform/config.h as GIT_MSG_HAVE_... macros. Only
# src/platform/ reads that header; each of its files picks a call from it
# and has the POSIX counterpart beside it.
#
# GIT_MSG_PORTABLE takes the counterpart everywhere, even where the system's
# own call exists, so that those paths are built and tested on Linux too.

include(CheckCXXSymbolExists)
include(CheckIncludeFileCXX)

option(GIT_MSG_PORTABLE "Use the POSIX counterpart of every call outside POSIX.1-2008" OFF)

# Cached under their own names, so that turning GIT_MSG_PORTABLE off again
# needs no new checks.
check_cxx_symbol_exists(getrandom sys/random.h GIT_MSG_SYSTEM_HAS_GETRANDOM)
check_cxx_symbol_exists(pipe2 "fcntl.h;unistd.h" GIT_MSG_SYSTEM_HAS_PIPE2)
check_cxx_symbol_exists(strerrordesc_np string.h GIT_MSG_SYSTEM_HAS_STRERRORDESC_NP)
check_cxx_symbol_exists(sigdescr_np string.h GIT_MSG_SYSTEM_HAS_SIGDESCR_NP)
check_cxx_symbol_exists(WCOREDUMP sys/wait.h GIT_MSG_SYSTEM_HAS_WCOREDUMP)
check_cxx_symbol_exists(MADV_HUGEPAGE sys/mman.h GIT_MSG_SYSTEM_HAS_MADV_HUGEPAGE)
# Where getentropy is declared on some systems; POSIX puts it in unistd.h.
check_include_file_cxx(sys/random.h GIT_MSG_SYSTEM_HAS_SYS_RANDOM_H)

foreach(feature GETRANDOM PIPE2 STRERRORDESC_NP SIGDESCR_NP WCOREDUMP MADV_HUGEPAGE)
  if(GIT_MSG_SYSTEM_HAS_${feature} AND NOT GIT_MSG_PORTABLE)
    set(GIT_MSG_HAVE_${feature} 1)
  else()
    set(GIT_MSG_HAVE_${feature} 0)
  endif()
endforeach()
# A header, not a call: the portable getentropy may need it too.
if(GIT_MSG_SYSTEM_HAS_SYS_RANDOM_H)
  set(GIT_MSG_HAVE_SYS_RANDOM_H 1)
else()
  set(GIT_MSG_HAVE_SYS_RANDOM_H 0)
endif()

configure_file(src/platform/config.h.in
  ${CMAKE_CURRENT_BINARY_DIR}/generated/platform/config.h @ONLY)
