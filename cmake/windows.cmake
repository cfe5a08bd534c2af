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

# The Debian packages whose archives the static link takes in: the C++
# runtime (GCC's) and MinGW-w64's C runtime with winpthreads (linked as its
# libpthread.a). With utf8proc's source tree, they name the notices the zip
# carries (cmake/notices.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/static_packages.cmake)
set(GIT_MSG_STATIC_PACKAGES "")
git_msg_static_package(GIT_MSG_STATIC_PACKAGES libstdc++.a g++-mingw-w64-x86-64-posix)
git_msg_static_package(GIT_MSG_STATIC_PACKAGES libgcc.a gcc-mingw-w64-x86-64-posix)
git_msg_static_package(GIT_MSG_STATIC_PACKAGES libpthread.a mingw-w64-x86-64-dev)
git_msg_static_package(GIT_MSG_STATIC_PACKAGES libmingw32.a mingw-w64-x86-64-dev)
list(JOIN GIT_MSG_STATIC_PACKAGES "," git_msg_static_packages)

# Every program of the build, the tests included, runs without the
# runtimes' DLLs. The linker would stamp each one with the time it was
# linked; without the stamp, one source gives the same bytes.
add_link_options(-static -Wl,--no-insert-timestamp)
# The wide entry points' libraries, all of them Windows' own.
link_libraries(bcrypt)

# git-msg.exe's resources (cmake/windows/): its manifest, and a version
# taken from the project's, with LICENSE's notice. They are an object
# library of their own, so that the C++ warning flags git-msg takes never
# reach windres. The linker marks git-msg.exe terminal-server aware, which
# spares it the compatibility layer Windows otherwise puts between a program
# and a Remote Desktop session. git-msg is made after this file is read:
# both are tied to it at the end of the top folder's CMakeLists.txt.
enable_language(RC)
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE git_msg_license_lines)
list(GET git_msg_license_lines 0 git_msg_license_name)
list(FILTER git_msg_license_lines INCLUDE REGEX "^Copyright ")
list(GET git_msg_license_lines 0 git_msg_copyright)
set(GIT_MSG_LEGAL_COPYRIGHT "${git_msg_copyright}. ${git_msg_license_name}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
set(GIT_MSG_MANIFEST ${PROJECT_SOURCE_DIR}/cmake/windows/git-msg.exe.manifest)
configure_file(${PROJECT_SOURCE_DIR}/cmake/windows/git-msg.rc.in
  ${PROJECT_BINARY_DIR}/generated/windows/git-msg.rc @ONLY)
add_library(git_msg_resources OBJECT ${PROJECT_BINARY_DIR}/generated/windows/git-msg.rc)
set_source_files_properties(${PROJECT_BINARY_DIR}/generated/windows/git-msg.rc
  PROPERTIES OBJECT_DEPENDS ${GIT_MSG_MANIFEST})
function(git_msg_add_windows_resources)
  target_link_libraries(git-msg PRIVATE git_msg_resources)
  target_link_options(git-msg PRIVATE -Wl,--tsaware)
endfunction()
cmake_language(DEFER CALL git_msg_add_windows_resources)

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
    -DOUTPUT_DIR=${PROJECT_BINARY_DIR} -DSTATIC_PACKAGES=${git_msg_static_packages}
    -DSOURCE_TREES=${GIT_MSG_UTF8PROC_SOURCE}
    -P ${PROJECT_SOURCE_DIR}/cmake/make_windows_archive.cmake
  DEPENDS git-msg
  COMMENT "Packing ${GIT_MSG_ARCHIVE_NAME}.zip"
  VERBATIM)
