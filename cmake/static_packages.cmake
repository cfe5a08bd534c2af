# git_msg_static_package(OUTPUT FILE FALLBACK): appends to the list OUTPUT
# the Debian binary package that holds FILE, a library that the static
# link takes in, as dpkg names it (with its architecture where multiarch
# installs several: libutf8proc-dev:arm64). FILE is a path, or a bare name
# (libc.a) that the compiler finds as it would at the link. Where dpkg
# knows no package of it (no dpkg, or a file of no package), FALLBACK is
# appended instead, so that the list still names the package to look for.
#
# cmake/release.cmake and cmake/windows.cmake make GIT_MSG_STATIC_PACKAGES
# with it: the .deb's Static-Built-Using and the archives' notices
# (cmake/notices.cmake) come from that list, and the tests check it
# against the link map of git-msg.
function(git_msg_static_package output file fallback)
  if(NOT IS_ABSOLUTE "${file}")
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${file}
      OUTPUT_VARIABLE file OUTPUT_STRIP_TRAILING_WHITESPACE)
  endif()
  set(package "")
  if(IS_ABSOLUTE "${file}" AND EXISTS "${file}")
    file(REAL_PATH "${file}" file)
    execute_process(COMMAND dpkg-query -S "${file}"
      OUTPUT_VARIABLE found ERROR_QUIET RESULT_VARIABLE status)
    # "libc6-dev:amd64: /usr/lib/x86_64-linux-gnu/libc.a"
    if(status EQUAL 0 AND found MATCHES "^([^:, ]+(:[a-z0-9-]+)?): ")
      set(package ${CMAKE_MATCH_1})
    endif()
  endif()
  if(NOT package)
    set(package ${fallback})
  endif()
  set(list ${${output}})
  list(APPEND list ${package})
  list(REMOVE_DUPLICATES list)
  set(${output} ${list} PARENT_SCOPE)
endfunction()
