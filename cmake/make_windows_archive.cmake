# Packs the Windows release archive of a build (cmake/windows.cmake makes
# the target `archive` that runs it):
#
#   cmake -DBUILD_DIR=build -DSOURCE_DIR=. -DNAME=git-msg-<version>-x86_64-windows
#         -DOUTPUT_DIR=dir -DSTATIC_PACKAGES=a,b,... -DSOURCE_TREES=dir,...
#         -P cmake/make_windows_archive.cmake
#
# writes OUTPUT_DIR/NAME.zip, one top folder NAME holding git-msg.exe
# (a Release build's, linked without symbols, as it is), and with Windows'
# line ends ("\r\n") the texts: README.md and README.zh-CN.md, INSTALL
# (doc/INSTALL, whose Linux part names the Linux archive of the same
# version and architecture), LICENSE, NOTICES (the notices of the Debian
# packages STATIC_PACKAGES and source trees SOURCE_TREES linked in,
# cmake/notices.cmake) and CHANGELOG.md; and OUTPUT_DIR/SHA256SUMS, for
# every release file in OUTPUT_DIR (cmake/release_sums.cmake). As the
# Linux archive, it is the same bytes from every build of one source: the
# files in name order, with fixed modes and the time SOURCE_DATE_EPOCH. Packed with Info-ZIP's zip.

foreach(variable BUILD_DIR SOURCE_DIR NAME OUTPUT_DIR STATIC_PACKAGES SOURCE_TREES)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "make_windows_archive.cmake: ${variable} is not set")
  endif()
endforeach()

include(${SOURCE_DIR}/cmake/source_date_epoch.cmake)
include(${SOURCE_DIR}/cmake/fixed_modes.cmake)
include(${SOURCE_DIR}/cmake/notices.cmake)
include(${SOURCE_DIR}/cmake/release_sums.cmake)
git_msg_source_date_epoch(${SOURCE_DIR} epoch)

set(stage ${OUTPUT_DIR}/${NAME}.stage)
set(top ${stage}/${NAME})
file(REMOVE_RECURSE ${stage})
file(MAKE_DIRECTORY ${top})
file(COPY ${BUILD_DIR}/git-msg.exe DESTINATION ${top})

# git_msg_write_text(NAME TEXT): TEXT as ${top}/NAME, each line ending in
# "\r\n", however it ended before.
function(git_msg_write_text name text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${top}/${name} "${text}")
endfunction()
foreach(name README.md README.zh-CN.md LICENSE CHANGELOG.md)
  file(READ ${SOURCE_DIR}/${name} text)
  git_msg_write_text(${name} "${text}")
endforeach()
# doc/INSTALL, filled in as for the Linux archive, whose name it gives.
function(git_msg_write_install_notes)
  string(REGEX REPLACE "-windows$" "-linux" NAME "${NAME}")
  configure_file(${SOURCE_DIR}/doc/INSTALL ${stage}/INSTALL @ONLY)
  file(READ ${stage}/INSTALL text)
  file(REMOVE ${stage}/INSTALL)
  git_msg_write_text(INSTALL "${text}")
endfunction()
git_msg_write_install_notes()
string(REPLACE "," ";" STATIC_PACKAGES "${STATIC_PACKAGES}")
string(REPLACE "," ";" SOURCE_TREES "${SOURCE_TREES}")
git_msg_write_notices(${stage}/NOTICES PACKAGES ${STATIC_PACKAGES} SOURCE_TREES ${SOURCE_TREES})
file(READ ${stage}/NOTICES text)
file(REMOVE ${stage}/NOTICES)
git_msg_write_text(NOTICES "${text}")
git_msg_fix_modes(${stage})

set(archive ${OUTPUT_DIR}/${NAME}.zip)
file(REMOVE ${archive})
# Every file gets the time SOURCE_DATE_EPOCH; zip writes it in local time,
# so it runs in UTC, and -X leaves out the extra fields that would carry
# each file's access and change times, which no one can fix.
set(files ${NAME}/CHANGELOG.md ${NAME}/INSTALL ${NAME}/LICENSE ${NAME}/NOTICES ${NAME}/README.md
  ${NAME}/README.zh-CN.md ${NAME}/git-msg.exe)
execute_process(COMMAND touch -d @${epoch} ${files}
  WORKING_DIRECTORY ${stage} COMMAND_ERROR_IS_FATAL ANY)
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env TZ=UTC zip -X -D -q -9 ${archive} ${files}
  WORKING_DIRECTORY ${stage}
  COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE_RECURSE ${stage})

git_msg_write_release_sums(${OUTPUT_DIR})
message(STATUS "${archive}")
