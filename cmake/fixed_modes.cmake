# Gives what a package is made of the modes it ships with, whatever the
# umask of the build, which would otherwise leak into the package and make
# it differ from one built under another umask.
#
# cpack runs this file twice (CPACK_PRE_BUILD_SCRIPTS and
# CPACK_POST_BUILD_SCRIPTS): first on its staging folder,
# CPACK_TEMPORARY_DIRECTORY, before it makes the package; then on each
# .deb it made, CPACK_PACKAGE_FILES. cmake/archive.cmake includes it for
# git_msg_fix_modes alone.

# git_msg_fix_modes(ROOT): 0755 for ROOT, every folder in it and every
# program (a file with an execute bit), 0644 for every other file. An
# install makes folders with the umask's mode, 0700 under umask 077.
function(git_msg_fix_modes root)
  set(program_mode OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  file(CHMOD ${root} PERMISSIONS ${program_mode})
  file(GLOB_RECURSE entries LIST_DIRECTORIES true ${root}/*)
  foreach(entry IN LISTS entries)
    if(IS_SYMLINK ${entry})
      continue()
    endif()
    set(mode ${program_mode})
    if(NOT IS_DIRECTORY ${entry})
      execute_process(COMMAND test -x ${entry} RESULT_VARIABLE not_program)
      if(NOT not_program EQUAL 0)
        set(mode OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
      endif()
    endif()
    file(CHMOD ${entry} PERMISSIONS ${mode})
  endforeach()
endfunction()

# git_msg_fix_deb_member_modes(DEB): a .deb is an ar archive of
# debian-binary, control.tar.gz and data.tar.gz, and cpack gives each member
# the mode its file had on disk, which the umask decided. dpkg-deb writes
# 100644 for each; this writes that over each member header's mode field
# (bytes 40 to 47 of the 60-byte header that follows the 8-byte magic and
# each earlier member, whose size is bytes 48 to 57, padded to an even
# length).
function(git_msg_fix_deb_member_modes deb)
  file(SIZE ${deb} size)
  set(offset 8)
  while(offset LESS size)
    file(READ ${deb} header OFFSET ${offset} LIMIT 60)
    string(SUBSTRING "${header}" 40 8 mode)
    string(SUBSTRING "${header}" 48 10 member_size)
    string(STRIP "${member_size}" member_size)
    if(NOT member_size MATCHES "^[0-9]+$")
      message(FATAL_ERROR "${deb}: no ar member header at byte ${offset}")
    endif()
    if(NOT mode STREQUAL "100644  ")
      math(EXPR mode_offset "${offset} + 40")
      execute_process(COMMAND printf "100644  "
        COMMAND dd of=${deb} bs=1 seek=${mode_offset} conv=notrunc status=none
        COMMAND_ERROR_IS_FATAL ANY)
    endif()
    math(EXPR offset "${offset} + 60 + ${member_size} + ${member_size} % 2")
  endwhile()
endfunction()

if(CPACK_PACKAGE_FILES)
  foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(package MATCHES "\\.deb$")
      git_msg_fix_deb_member_modes(${package})
    endif()
  endforeach()
elseif(CPACK_TEMPORARY_DIRECTORY)
  git_msg_fix_modes(${CPACK_TEMPORARY_DIRECTORY})
endif()
