# Read by cpack (CPACK_PROJECT_CONFIG_FILE) before it makes each package, so
# what it sets reflects the machine at packaging time, not at configure time.
#
# SOURCE_DATE_EPOCH, unless the caller set it, is the source's own time
# (cmake/source_date_epoch.cmake): cpack then writes it as the time of every
# file and archive member, and the .deb is the same bytes from every build.
#
# Static-Built-Using names the source package and version, as dpkg reports
# them, of each package in GIT_MSG_STATIC_PACKAGES (cmake/release.cmake).
# CPack has no variable for that field; every control field is written as
# "Name: value" on a line of its own, so the field goes in as a line of its
# own after Section's value.

include(${CPACK_GIT_MSG_SOURCE_DIR}/cmake/source_date_epoch.cmake)
git_msg_source_date_epoch(${CPACK_GIT_MSG_SOURCE_DIR} git_msg_epoch)
set(ENV{SOURCE_DATE_EPOCH} ${git_msg_epoch})

if(CPACK_GENERATOR STREQUAL "DEB" AND CPACK_GIT_MSG_STATIC_PACKAGES)
  set(git_msg_format [=[${source:Package} (= ${source:Version})\n]=])
  execute_process(
    COMMAND dpkg-query -W -f=${git_msg_format} ${CPACK_GIT_MSG_STATIC_PACKAGES}
    OUTPUT_VARIABLE git_msg_sources OUTPUT_STRIP_TRAILING_WHITESPACE
    ERROR_VARIABLE git_msg_error
    RESULT_VARIABLE git_msg_status)
  if(NOT git_msg_status EQUAL 0)
    message(FATAL_ERROR "dpkg-query cannot name the source of the packages linked in statically "
      "(${CPACK_GIT_MSG_STATIC_PACKAGES}): ${git_msg_error}")
  endif()
  string(REPLACE "\n" ";" git_msg_sources "${git_msg_sources}")
  list(REMOVE_DUPLICATES git_msg_sources)
  list(SORT git_msg_sources)
  list(JOIN git_msg_sources ", " git_msg_sources)
  string(APPEND CPACK_DEBIAN_PACKAGE_SECTION "\nStatic-Built-Using: ${git_msg_sources}")
endif()
