# Packs one npm package (cmake/npm.cmake makes the target that runs it):
#
#   cmake -DSOURCE_DIR=. -DOUTPUT_DIR=dir -DNPM=npm -DVERSION=x.y.z -DWEBSITE=url
#         -DPACKAGE=git-msg -DDEPENDENCIES=@git-msg/a,@git-msg/b
#         -P cmake/make_npm_package.cmake
#   cmake ... -DPACKAGE=@git-msg/<platform> -DOS=linux -DCPU=x64 -DBINARY=path
#         -DNOTICES=path -DSYSTEM=words -DLICENSE=spdx [-DREADELF=readelf]
#         -P cmake/make_npm_package.cmake
#
# writes OUTPUT_DIR/git-msg-<version>.tgz, the launcher's package, or
# OUTPUT_DIR/git-msg-<platform>-<version>.tgz, a platform's: its binary,
# NOTICES (the notices of what the binary holds, cmake/notices.cmake),
# LICENSE and a README, with npm pack.
# npm pack writes the files in the order it lists them, owned by nobody in
# particular and with its own fixed time (1985-10-26), the same for every
# package on npm; the modes are fixed here first (cmake/fixed_modes.cmake),
# so that the umask of the build cannot reach the tarball. npm runs with a
# cache and configuration of the build's own, and no scripts.

foreach(variable SOURCE_DIR OUTPUT_DIR NPM VERSION WEBSITE PACKAGE)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "make_npm_package.cmake: ${variable} is not set")
  endif()
endforeach()
include(${SOURCE_DIR}/cmake/fixed_modes.cmake)

# @git-msg/linux-x64 is packed as git-msg-linux-x64-<version>.tgz.
string(REGEX REPLACE "^@([^/]*)/" "\\1-" file_stem "${PACKAGE}")
set(stage ${OUTPUT_DIR}/stage/${file_stem})
file(REMOVE_RECURSE ${stage})
file(MAKE_DIRECTORY ${stage})
set(PROJECT_VERSION ${VERSION})
set(GIT_MSG_ABOUT_WEBSITE ${WEBSITE})

# package.json lists of names: each "name" on a line of its own.
function(git_msg_json_lines result indent format)
  set(lines "")
  foreach(item IN LISTS ARGN)
    string(REPLACE "@ITEM@" "${item}" line "${format}")
    list(APPEND lines "${indent}${line}")
  endforeach()
  string(REPLACE ";" ",\n" lines "${lines}")
  set(${result} "${lines}" PARENT_SCOPE)
endfunction()

file(COPY ${SOURCE_DIR}/LICENSE DESTINATION ${stage})
if(PACKAGE STREQUAL "git-msg")
  string(REPLACE "," ";" dependencies "${DEPENDENCIES}")
  git_msg_json_lines(GIT_MSG_NPM_DEPENDENCIES "    " "\"@ITEM@\": \"${VERSION}\"" ${dependencies})
  configure_file(${SOURCE_DIR}/npm/git-msg/package.json.in ${stage}/package.json @ONLY)
  file(COPY ${SOURCE_DIR}/npm/git-msg/git-msg.js ${SOURCE_DIR}/npm/git-msg/README.md
    DESTINATION ${stage})
else()
  foreach(variable OS CPU BINARY NOTICES SYSTEM LICENSE)
    if(NOT DEFINED ${variable})
      message(FATAL_ERROR "make_npm_package.cmake: ${variable} is not set")
    endif()
  endforeach()
  # A binary that needs a loader or shared libraries would not run on
  # every Linux of its CPU.
  if(OS STREQUAL "linux" AND READELF)
    execute_process(COMMAND ${READELF} --program-headers --wide ${BINARY}
      OUTPUT_VARIABLE headers COMMAND_ERROR_IS_FATAL ANY)
    if(headers MATCHES "INTERP")
      message(FATAL_ERROR "${BINARY} is linked dynamically; the npm packages need the fully "
        "static Release binary, which needs the static libraries (scripts/install-deps.sh --npm)")
    endif()
  endif()
  get_filename_component(GIT_MSG_NPM_BINARY ${BINARY} NAME)
  file(COPY ${BINARY} ${NOTICES} DESTINATION ${stage})
  set(GIT_MSG_NPM_NAME ${PACKAGE})
  set(GIT_MSG_NPM_OS ${OS})
  set(GIT_MSG_NPM_CPU ${CPU})
  set(GIT_MSG_NPM_SYSTEM ${SYSTEM})
  set(GIT_MSG_NPM_LICENSE ${LICENSE})
  git_msg_json_lines(GIT_MSG_NPM_FILES "    " "\"@ITEM@\"" NOTICES ${GIT_MSG_NPM_BINARY})
  configure_file(${SOURCE_DIR}/npm/platform/package.json.in ${stage}/package.json @ONLY)
  configure_file(${SOURCE_DIR}/npm/platform/README.md.in ${stage}/README.md @ONLY)
endif()
git_msg_fix_modes(${stage})

set(tarball ${OUTPUT_DIR}/${file_stem}-${VERSION}.tgz)
file(REMOVE ${tarball})
set(npm_home ${OUTPUT_DIR}/stage/npm)
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env npm_config_cache=${npm_home}/cache
    npm_config_userconfig=${npm_home}/user-npmrc npm_config_globalconfig=${npm_home}/global-npmrc
    npm_config_update_notifier=false npm_config_fund=false npm_config_audit=false
    ${NPM} pack --ignore-scripts --pack-destination ${OUTPUT_DIR}
  WORKING_DIRECTORY ${stage}
  OUTPUT_QUIET
  ERROR_VARIABLE npm_output
  RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT EXISTS ${tarball})
  message(FATAL_ERROR "npm pack of ${PACKAGE} failed:\n${npm_output}")
endif()
file(REMOVE_RECURSE ${stage})
message(STATUS "${tarball}")
