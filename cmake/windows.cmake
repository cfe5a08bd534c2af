# The Windows build, cross-compiled with MinGW-w64 (cmake/mingw-w64.cmake).
#
# git-msg.exe is linked statically, the C and C++ runtimes and utf8proc
# included, so that it needs no DLL beyond Windows' own. Debian has no
# MinGW build of utf8proc: it is built here from Debian's own source
# package, which scripts/install-deps.sh fetches; nothing is fetched while
# building.

set(GIT_MSG_UTF8PROC_SOURCE /usr/src/utf8proc CACHE PATH
  "utf8proc's sources, built along for Windows")
if(NOT EXISTS ${GIT_MSG_UTF8PROC_SOURCE}/utf8proc.c)
  message(FATAL_ERROR "utf8proc's sources not found in ${GIT_MSG_UTF8PROC_SOURCE}: "
    "scripts/install-deps.sh fetches them, or set GIT_MSG_UTF8PROC_SOURCE")
endif()
set(UTF8PROC_INSTALL OFF CACHE BOOL "Install utf8proc built along")
set(BUILD_SHARED_LIBS OFF)
add_subdirectory(${GIT_MSG_UTF8PROC_SOURCE} ${PROJECT_BINARY_DIR}/utf8proc EXCLUDE_FROM_ALL)
add_library(PkgConfig::UTF8PROC INTERFACE IMPORTED)
target_link_libraries(PkgConfig::UTF8PROC INTERFACE utf8proc)

# Every program of the build, the tests included, runs without the
# runtimes' DLLs. The linker would stamp each one with the time it was
# linked; without the stamp, one source gives the same bytes.
add_link_options(-static -Wl,--no-insert-timestamp)
# The wide entry points' libraries, all of them Windows' own.
link_libraries(bcrypt)

# The tests run here under Wine, headless, in a prefix of the build's own.
# tests/windows keeps one wineserver up across them.
if(CMAKE_CROSSCOMPILING)
  find_program(GIT_MSG_WINE wine)
  if(GIT_MSG_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/env WINEPREFIX=${PROJECT_BINARY_DIR}/wine
      WINEDEBUG=-all "WINEDLLOVERRIDES=mscoree,mshtml=" ${GIT_MSG_WINE})
  endif()
endif()

# Release leaves out the symbols at the link: stripping afterwards would
# stamp the file with the time again.
add_link_options($<$<CONFIG:Release>:-s>)

# The Windows release archive, beside the Linux one (cmake/archive.cmake):
# build/windows/git-msg-<version>-x86_64-windows.zip and SHA256SUMS.
set(GIT_MSG_ARCHIVE_NAME "git-msg-${PROJECT_VERSION}-${CMAKE_SYSTEM_PROCESSOR}-windows")
add_custom_target(archive
  COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${PROJECT_BINARY_DIR}
    -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DNAME=${GIT_MSG_ARCHIVE_NAME}
    -DOUTPUT_DIR=${PROJECT_BINARY_DIR}
    -P ${PROJECT_SOURCE_DIR}/cmake/make_windows_archive.cmake
  DEPENDS git-msg
  COMMENT "Packing ${GIT_MSG_ARCHIVE_NAME}.zip"
  VERBATIM)
