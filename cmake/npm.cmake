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
# toolchain file of its system, then packed by cmake/make_npm_package.cmake.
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
# words, and the SPDX expression of the licences of what the binary holds.
set(git_msg_npm_platforms
  "linux-x64|linux|x64|-|git-msg|Linux on x86-64|MIT"
  "win32-x64|win32|x64|cmake/mingw-w64.cmake|git-msg.exe|Windows on x86-64|MIT"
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
  list(GET row 6 license)

  set(build_dir ${CMAKE_BINARY_DIR}/${platform})
  set(install_dir ${CMAKE_BINARY_DIR}/${platform}-install)
  set(arguments -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
    -DGIT_MSG_WERROR=${GIT_MSG_WERROR})
  if(toolchain STREQUAL "-")
    # Installed stripped, as the release archive is: the same binary.
    set(install_command ${CMAKE_COMMAND} --install <BINARY_DIR> --prefix <INSTALL_DIR> --strip)
  else()
    list(APPEND arguments -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/${toolchain})
    if(npm_os STREQUAL "win32")
      # git-msg.exe is linked without symbols and has no install rules.
      set(install_command ${CMAKE_COMMAND} -E copy <BINARY_DIR>/${binary} <INSTALL_DIR>/bin/${binary})
    else()
      set(install_command ${CMAKE_COMMAND} --install <BINARY_DIR> --prefix <INSTALL_DIR> --strip)
    endif()
  endif()
  # One build at a time: each runs as many compilers as the machine has.
  ExternalProject_Add(git-msg-${platform}
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${build_dir}
    INSTALL_DIR ${install_dir}
    CMAKE_GENERATOR ${CMAKE_GENERATOR}
    CMAKE_ARGS ${arguments}
    BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR>
    INSTALL_COMMAND ${install_command}
    BUILD_ALWAYS ON
    DEPENDS ${git_msg_previous}
    USES_TERMINAL_CONFIGURE ON
    USES_TERMINAL_BUILD ON)
  set(git_msg_previous git-msg-${platform})

  list(APPEND git_msg_npm_steps
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DOUTPUT_DIR=${CMAKE_BINARY_DIR}
      -DNPM=${GIT_MSG_NPM_COMMAND} -DREADELF=${GIT_MSG_READELF} -DVERSION=${PROJECT_VERSION}
      -DWEBSITE=${GIT_MSG_ABOUT_WEBSITE} -DPACKAGE=@git-msg/${platform} -DOS=${npm_os}
      -DCPU=${npm_cpu} -DBINARY=${install_dir}/bin/${binary} "-DSYSTEM=${system}"
      "-DLICENSE=${license}" -P ${PROJECT_SOURCE_DIR}/cmake/make_npm_package.cmake)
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
