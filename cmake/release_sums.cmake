# One SHA256SUMS for all the release files in a folder:
#
#   cmake -DDIR=dir -P cmake/release_sums.cmake
#   or include(cmake/release_sums.cmake) and git_msg_write_release_sums(dir)
#
# writes DIR/SHA256SUMS with a line for each release file in DIR, in name
# order: the archives (git-msg-*.tar.gz, git-msg-*.zip), the Debian
# package (git-msg_*.deb) and npm's tarballs (*.tgz). Each archive script
# calls it when it has written its archive, so that the x86-64, aarch64
# and Windows builds, packed into one folder one after another, leave one
# SHA256SUMS that names them all and that `sha256sum -c` reads; a release
# page then carries that one file. A line for a file that is gone is
# dropped.
#
# GIT_MSG_RELEASE_DIR (a cache setting of each build; its build folder when
# empty) is where the target `archive` packs, so that the builds of a
# release share one folder:
#
#   cmake --preset archive -DGIT_MSG_RELEASE_DIR=build/release-files
#   cmake --build --preset archive        (and likewise archive-arm64, windows)
#
# A relative folder is taken from the top of the source tree.

function(git_msg_write_release_sums dir)
  file(GLOB files RELATIVE ${dir} ${dir}/git-msg-*.tar.gz ${dir}/git-msg-*.zip
    ${dir}/git-msg_*.deb ${dir}/*.tgz)
  list(SORT files)
  set(sums "")
  foreach(name IN LISTS files)
    file(SHA256 ${dir}/${name} sum)
    string(APPEND sums "${sum}  ${name}\n")
  endforeach()
  file(WRITE ${dir}/SHA256SUMS "${sums}")
endfunction()

# git_msg_release_dir(OUT): the folder GIT_MSG_RELEASE_DIR names, made
# absolute, for the target `archive` of a build.
function(git_msg_release_dir out)
  set(GIT_MSG_RELEASE_DIR "" CACHE PATH
    "Where the target archive packs, with one SHA256SUMS; empty: the build folder")
  if(GIT_MSG_RELEASE_DIR)
    get_filename_component(dir "${GIT_MSG_RELEASE_DIR}" ABSOLUTE BASE_DIR ${PROJECT_SOURCE_DIR})
  else()
    set(dir ${PROJECT_BINARY_DIR})
  endif()
  set(${out} ${dir} PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(NOT DEFINED DIR)
    message(FATAL_ERROR "release_sums.cmake: DIR is not set")
  endif()
  git_msg_write_release_sums(${DIR})
endif()
