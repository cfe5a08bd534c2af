# Packs the release archive of a build (cmake/archive.cmake makes the
# target that runs it):
#
#   cmake -DBUILD_DIR=build -DSOURCE_DIR=. -DNAME=git-msg-<version>-<arch>-linux
#         -DOUTPUT_DIR=dir -DFULLY_STATIC=ON -DSTATIC_PACKAGES=a,b,...
#         -P cmake/make_archive.cmake
#
# writes OUTPUT_DIR/NAME.tar.gz, one top folder NAME laid out as a prefix,
# and OUTPUT_DIR/SHA256SUMS, which `sha256sum -c` reads, for every release
# file in OUTPUT_DIR (cmake/release_sums.cmake). share/doc/git-msg/NOTICES
# holds the notices of the libraries linked in, the Debian packages
# STATIC_PACKAGES (GIT_MSG_STATIC_PACKAGES, cmake/notices.cmake). The archive is the
# same bytes from every build of one source: its files are in name order,
# owned by root, with fixed modes (cmake/fixed_modes.cmake) and the time
# SOURCE_DATE_EPOCH (cmake/source_date_epoch.cmake), and gzip leaves out
# the name and time.

foreach(variable BUILD_DIR SOURCE_DIR NAME OUTPUT_DIR FULLY_STATIC STATIC_PACKAGES)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "make_archive.cmake: ${variable} is not set")
  endif()
endforeach()
# A binary that needs shared libraries would not run on every Linux.
if(NOT FULLY_STATIC)
  message(FATAL_ERROR "the release archive needs the fully static Release binary: "
    "configure with CMAKE_BUILD_TYPE=Release, without GIT_MSG_SHARED_LIBC or "
    "GIT_MSG_SANITIZE, on a system with the static libraries (the archive preset does)")
endif()

include(${SOURCE_DIR}/cmake/source_date_epoch.cmake)
include(${SOURCE_DIR}/cmake/fixed_modes.cmake)
include(${SOURCE_DIR}/cmake/notices.cmake)
include(${SOURCE_DIR}/cmake/release_sums.cmake)
git_msg_source_date_epoch(${SOURCE_DIR} epoch)

set(stage ${OUTPUT_DIR}/archive-stage)
set(top ${stage}/${NAME})
file(REMOVE_RECURSE ${stage})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${top} --strip
  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
file(COPY ${SOURCE_DIR}/LICENSE ${SOURCE_DIR}/CHANGELOG.md DESTINATION ${top}/share/doc/git-msg)
configure_file(${SOURCE_DIR}/doc/INSTALL ${top}/share/doc/git-msg/INSTALL @ONLY)
string(REPLACE "," ";" STATIC_PACKAGES "${STATIC_PACKAGES}")
git_msg_write_notices(${top}/share/doc/git-msg/NOTICES PACKAGES ${STATIC_PACKAGES})
git_msg_fix_modes(${stage})

set(archive ${OUTPUT_DIR}/${NAME}.tar.gz)
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C
    tar --create --format=gnu --sort=name --mtime=@${epoch} --owner=0 --group=0
      --numeric-owner --file=- ${NAME}
  COMMAND gzip -9 --no-name
  WORKING_DIRECTORY ${stage}
  OUTPUT_FILE ${archive}
  COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE_RECURSE ${stage})

git_msg_write_release_sums(${OUTPUT_DIR})
message(STATUS "${archive}")
