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

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(NOT DEFINED DIR)
    message(FATAL_ERROR "release_sums.cmake: DIR is not set")
  endif()
  git_msg_write_release_sums(${DIR})
endif()
