# The release archive, for any Linux of the build's architecture:
#
#   cmake --workflow --preset archive
#     build/archive/git-msg-<version>-<arch>-linux.tar.gz, and SHA256SUMS
#
# The target `archive` installs the fully static Release binary, stripped,
# with the manual, both completions and the licence into one top folder,
# adds LICENSE, CHANGELOG.md, doc/INSTALL (its @NAME@ filled in) and the
# notices of the libraries linked in (NOTICES) to its share/doc/git-msg,
# and packs it (cmake/make_archive.cmake). Installing is unpacking the folder's
# contents into a prefix; doc/INSTALL says how.

string(TOLOWER "${CMAKE_SYSTEM_NAME}" git_msg_system)
list(JOIN GIT_MSG_STATIC_PACKAGES "," git_msg_static_packages)
set(GIT_MSG_ARCHIVE_NAME "git-msg-${PROJECT_VERSION}-${CMAKE_SYSTEM_PROCESSOR}-${git_msg_system}")

add_custom_target(archive
  COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_CURRENT_BINARY_DIR}
    -DSOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR} -DNAME=${GIT_MSG_ARCHIVE_NAME}
    -DOUTPUT_DIR=${CMAKE_CURRENT_BINARY_DIR} -DFULLY_STATIC=${GIT_MSG_FULLY_STATIC}
    -DSTATIC_PACKAGES=${git_msg_static_packages}
    -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/make_archive.cmake
  DEPENDS git-msg git-msg-docs
  COMMENT "Packing ${GIT_MSG_ARCHIVE_NAME}.tar.gz"
  VERBATIM)
