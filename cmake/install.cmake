# Installation, the manual page, shell completions and the Debian package.
#
#   cmake --install build [--prefix DIR]    binary, manual, bash and zsh completion,
#                                           copyright and changelog
#   cpack -G DEB (in the build folder)      git-msg_<version>_<arch>.deb, under /usr

include(GNUInstallDirs)

set(GIT_MSG_PACKAGE_MAINTAINER ""
  CACHE STRING "Maintainer field of the Debian package; empty: git-msg maintainers <GIT_MSG_ABOUT_EMAIL>")
set(GIT_MSG_ZSH_COMPLETION_DIR ""
  CACHE STRING "Folder for the zsh completion, relative to the prefix; empty: the one zsh searches for that prefix")

if(GIT_MSG_PACKAGE_MAINTAINER)
  set(git_msg_maintainer "${GIT_MSG_PACKAGE_MAINTAINER}")
else()
  set(git_msg_maintainer "git-msg maintainers <${GIT_MSG_ABOUT_EMAIL}>")
endif()

install(TARGETS git-msg RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped install (`cmake --install --strip`, and cpack) also drops the
# sections that only say which compiler built the objects, as Debian's
# dh_strip does.
if(CMAKE_OBJCOPY AND CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF")
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
          --remove-section=.note
          \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/git-msg\"
        COMMAND_ERROR_IS_FATAL ANY)
    endif()
  ")
endif()

# The manual carries the version. The changelog is CHANGELOG.md in the form
# of a Debian changelog, which is what dpkg and lintian expect to find in
# share/doc/git-msg. Both are installed gzipped, as man-db and Debian
# expect, wherever gzip is at hand.
configure_file(doc/git-msg.1 ${CMAKE_CURRENT_BINARY_DIR}/doc/git-msg.1 @ONLY)
add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/doc/changelog
  COMMAND ${CMAKE_COMMAND} -DINPUT=${CMAKE_CURRENT_SOURCE_DIR}/CHANGELOG.md
    -DOUTPUT=${CMAKE_CURRENT_BINARY_DIR}/doc/changelog -DPACKAGE=git-msg
    -DMAINTAINER=${git_msg_maintainer}
    -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/debian_changelog.cmake
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/CHANGELOG.md ${CMAKE_CURRENT_SOURCE_DIR}/cmake/debian_changelog.cmake
  COMMENT "Writing the changelog in Debian's form"
  VERBATIM)
find_program(GIT_MSG_GZIP gzip)
mark_as_advanced(GIT_MSG_GZIP)
if(GIT_MSG_GZIP)
  set(git_msg_manual ${CMAKE_CURRENT_BINARY_DIR}/doc/git-msg.1.gz)
  set(git_msg_changelog ${CMAKE_CURRENT_BINARY_DIR}/doc/changelog.gz)
  # -n leaves the name and time out of the header, so packages build alike.
  add_custom_command(OUTPUT ${git_msg_manual}
    COMMAND ${GIT_MSG_GZIP} -9nkf ${CMAKE_CURRENT_BINARY_DIR}/doc/git-msg.1
    DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/doc/git-msg.1
    COMMENT "Compressing the manual page"
    VERBATIM)
  add_custom_command(OUTPUT ${git_msg_changelog}
    COMMAND ${GIT_MSG_GZIP} -9nkf ${CMAKE_CURRENT_BINARY_DIR}/doc/changelog
    DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/doc/changelog
    COMMENT "Compressing the changelog"
    VERBATIM)
else()
  set(git_msg_manual ${CMAKE_CURRENT_BINARY_DIR}/doc/git-msg.1)
  set(git_msg_changelog ${CMAKE_CURRENT_BINARY_DIR}/doc/changelog)
endif()
add_custom_target(git-msg-docs ALL DEPENDS ${git_msg_manual} ${git_msg_changelog})
install(FILES ${git_msg_manual} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The licence in Debian's machine-readable form (doc/copyright, which also
# covers what the static link brings in) and the changelog go where Debian
# keeps a native package's: share/doc/git-msg/copyright and changelog.gz.
install(FILES doc/copyright ${git_msg_changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR})

# lintian's overrides, where lintian looks for those of an installed package:
# only under /usr, the package's prefix; doc/RELEASING.md says why each
# tag is overridden.
install(CODE "
  if(CMAKE_INSTALL_PREFIX MATCHES \"^/usr/?\$\")
    file(INSTALL \"${CMAKE_CURRENT_SOURCE_DIR}/doc/lintian-overrides\"
      DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/lintian/overrides\"
      RENAME git-msg PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  endif()
")

# bash-completion loads this on demand, for `git-msg` and, through git's own
# completion, for `git msg`; it searches share/ under each data folder.
install(FILES completions/git-msg.bash
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
  RENAME git-msg)

# zsh searches site-functions under /usr/local but, on Debian, only
# vendor-completions under /usr. The prefix is known for certain only at
# install time (cpack installs into /usr whatever the build was configured
# with), so the folder is picked then.
if(GIT_MSG_ZSH_COMPLETION_DIR)
  set(git_msg_zsh_destination "${GIT_MSG_ZSH_COMPLETION_DIR}")
else()
  install(CODE [[
    if(CMAKE_INSTALL_PREFIX MATCHES "^/usr/?$")
      set(git_msg_zsh_folder vendor-completions)
    else()
      set(git_msg_zsh_folder site-functions)
    endif()
  ]])
  set(git_msg_zsh_destination "${CMAKE_INSTALL_DATADIR}/zsh/\${git_msg_zsh_folder}")
endif()
install(FILES completions/_git-msg DESTINATION "${git_msg_zsh_destination}")

set(CPACK_PACKAGE_NAME git-msg)
set(CPACK_PACKAGE_VENDOR "git-msg maintainers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "write a structured commit message by answering six questions")
set(CPACK_PACKAGE_HOMEPAGE_URL "${GIT_MSG_ABOUT_WEBSITE}")
set(CPACK_PACKAGE_CONTACT "${git_msg_maintainer}")
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${git_msg_maintainer}")
set(CPACK_DEBIAN_PACKAGE_SECTION vcs)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# git is run, not linked; dpkg-shlibdeps appends the libraries it finds.
set(CPACK_DEBIAN_PACKAGE_DEPENDS git)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DESCRIPTION "git-msg, run as git msg, asks for the type of a change (chosen from a
catalogue of eight), its scope, a short and an optional full description,
an optional note on an incompatible change and the issues it closes, then
runs git commit with the message composed from the answers. The questions
are in Chinese. Answers may also be piped in, one per line.")
# SOURCE_DATE_EPOCH and the Static-Built-Using field, set when cpack runs;
# the modes of the staged files and of the .deb's members made the same
# whatever the umask.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_SOURCE_DIR}/cmake/cpack_project_config.cmake)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/cmake/fixed_modes.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/cmake/fixed_modes.cmake)
set(CPACK_GIT_MSG_SOURCE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
set(CPACK_GIT_MSG_STATIC_PACKAGES ${GIT_MSG_STATIC_PACKAGES})
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/")
include(CPack)
