# The npm packages (the npm preset: GIT_MSG_NPM):
#
#   cmake --workflow --preset npm
#     build/npm/git-msg-<version>.tgz, the launcher (npm/git-msg/), and one
#     package per platform with its static binary (npm/platform/):
#     git-msg-linux-x64-<version>.tgz, git-msg-linux-arm64-<version>.tgz and
#     git-msg-win32-x64-<version>.tgz, the tarballs of @git-msg/<platform>
#
# Each platform's binary is built from this same tree in a build of its own
# (build/npm/<platform>), with the settings of the release archives and the
# toolchain file of its system, as its release archive, from which it is
# packed by cmake/make_npm_package.cmake with its notices.
# The version in every package.json is the project's, and the launcher's
# package asks for its platform packages at exactly that version.
#
# The Linux binaries are static, the C library included, so one package per
# CPU serves glibc and musl systems alike: no package carries a "libc"
# field, and there is no second Linux package per CPU.

include(ExternalProject)

find_program(GIT_MSG_NPM_COMMAND npm REQUIRED)
find_program(GIT_MSG_READELF readelf)

# One row per platform: npm's name for it, its os and cpu, the toolchain
# file (- for the build's own compiler), the binary's name, the system in
# words, the SPDX expression of the licences of what the binary holds
# (NOTICES has their texts), and how the release archive of that build
# ends (cmake/archive.cmake, cmake/windows.cmake).
set(git_msg_linux_licence
  "MIT AND LGPL-2.1-or-later AND GPL-3.0-or-later WITH GCC-exception-3.1 AND Unicode-DFS-2016")
set(git_msg_windows_licence "MIT AND BSD-3-Clause AND ZPL-2.1 AND GPL-3.0-or-later WITH GCC-exception-3.1 AND Unicode-DFS-2016")
set(git_msg_npm_platforms
  "linux-arm64|linux|arm64|cmake/aarch64-linux-gnu.cmake|git-msg|Linux on 64-bit Arm|${git_msg_linux_licence}|aarch64-linux.tar.gz"
  "linux-x64|linux|x64|-|git-msg|Linux on x86-64|${git_msg_linux_licence}|x86_64-linux.tar.gz"
  "win32-x64|win32|x64|cmake/mingw-w64.cmake|git-msg.exe|Windows on x86-64|${git_msg_windows_licence}|x86_64-windows.zip"
)

set(git_msg_npm_packages "")
set(git_msg_npm_dependencies "")
set(git_msg_npm_steps "")
set(git_msg_previous "")
foreach(row IN LISTS git_msg_npm_platforms)
  string(REPLACE "|" ";" row "${row}")
  list(GET row 0 platform)
  list(GET row 1 npm_os)
  list(GET row 2 npm_cpu)
  list(GET row 3 toolchain)
  list(GET row 4 binary)
  list(GET row 5 system)
  list(GET row 6 licence)
  list(GET row 7 archive_end)

  # The package holds what the release archive of the same build holds:
  # its binary, the very bytes, and its NOTICES, unpacked from it.
  set(build_dir ${CMAKE_BINARY_DIR}/${platform})
  set(unpacked ${CMAKE_BINARY_DIR}/${platform}-archive)
  string(REGEX REPLACE "\\.(tar\\.gz|zip)$" "" top "git-msg-${PROJECT_VERSION}-${archive_end}")
  set(arguments -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
    -DGIT_MSG_WERROR=${GIT_MSG_WERROR})
  if(NOT toolchain STREQUAL "-")
    list(APPEND arguments -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/${toolchain})
  endif()
  if(npm_os STREQUAL "win32")
    set(files ${unpacked}/${top}/${binary} ${unpacked}/${top}/NOTICES)
  else()
    set(files ${unpacked}/${top}/bin/${binary} ${unpacked}/${top}/share/doc/git-msg/NOTICES)
  endif()
  # One build at a time: each runs as many compilers as the machine has.
  ExternalProject_Add(git-msg-${platform}
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${build_dir}
    CMAKE_GENERATOR ${CMAKE_GENERATOR}
    CMAKE_ARGS ${arguments}
    BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target archive
    INSTALL_COMMAND ${CMAKE_COMMAND} -E rm -rf ${unpacked}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${unpacked}
    COMMAND ${CMAKE_COMMAND} -E chdir ${unpacked}
      ${CMAKE_COMMAND} -E tar xf <BINARY_DIR>/git-msg-${PROJECT_VERSION}-${archive_end}
    BUILD_ALWAYS ON
    DEPENDS ${git_msg_previous}
    USES_TERMINAL_CONFIGURE ON
    USES_TERMINAL_BUILD ON)
  set(git_msg_previous git-msg-${platform})

  list(GET files 0 binary_path)
  list(GET files 1 notices_path)
  list(APPEND git_msg_npm_steps
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DOUTPUT_DIR=${CMAKE_BINARY_DIR}
      -DNPM=${GIT_MSG_NPM_COMMAND} -DREADELF=${GIT_MSG_READELF} -DVERSION=${PROJECT_VERSION}
      -DWEBSITE=${GIT_MSG_ABOUT_WEBSITE} -DPACKAGE=@git-msg/${platform} -DOS=${npm_os}
      -DCPU=${npm_cpu} -DBINARY=${binary_path} -DNOTICES=${notices_path} "-DSYSTEM=${system}"
      "-DLICENSE=${licence}" -P ${PROJECT_SOURCE_DIR}/cmake/make_npm_package.cmake)
  list(APPEND git_msg_npm_packages git-msg-${platform})
  list(APPEND git_msg_npm_dependencies "@git-msg/${platform}")
endforeach()

# The launcher's package last: it names every platform package.
list(SORT git_msg_npm_dependencies)
string(REPLACE ";" "," git_msg_npm_dependencies "${git_msg_npm_dependencies}")
list(APPEND git_msg_npm_steps
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DOUTPUT_DIR=${CMAKE_BINARY_DIR}
    -DNPM=${GIT_MSG_NPM_COMMAND} -DVERSION=${PROJECT_VERSION} -DWEBSITE=${GIT_MSG_ABOUT_WEBSITE}
    -DPACKAGE=git-msg -DDEPENDENCIES=${git_msg_npm_dependencies}
    -P ${PROJECT_SOURCE_DIR}/cmake/make_npm_package.cmake)

add_custom_target(npm ALL
  ${git_msg_npm_steps}
  DEPENDS ${git_msg_npm_packages}
  COMMENT "Packing the npm packages into ${CMAKE_BINARY_DIR}"
  VERBATIM)

include(CTest)
if(BUILD_TESTING)
  add_subdirectory(tests/npm)
endif()
