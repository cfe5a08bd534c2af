# The compiler and linker flags a Debian package is built with.
#
# GIT_MSG_DPKG_BUILDFLAGS (the package preset turns it on) asks
# dpkg-buildflags for them, with every hardening feature on
# (DEB_BUILD_MAINT_OPTIONS=hardening=+all; the caller's own options come
# after and may change that), and gives them to every target: CPPFLAGS and
# CXXFLAGS to the compiler, since CMake reads no CPPFLAGS, and LDFLAGS to
# the linker. They come after the build type's flags, so dpkg's -O2 takes
# the place of Release's -O3. On bookworm that is -g -O2, the stack
# protector, format checks as errors, -D_FORTIFY_SOURCE=2, and -z relro and
# -z now; cmake/release.cmake says what -z now costs at start-up.
#
# -g puts the build folder into the debug information, and through it into
# the build ID, which stays in the stripped binary. dpkg maps the folder it
# is run from (the source folder here) to "."; the build folder is mapped
# likewise, last, so that it wins over the source folder that holds it, and
# the package's binary is the same from whatever folder it is built.

option(GIT_MSG_DPKG_BUILDFLAGS
  "Compile and link with the flags of dpkg-buildflags, all hardening on, as Debian builds packages" OFF)

if(GIT_MSG_DPKG_BUILDFLAGS)
  find_program(GIT_MSG_DPKG_BUILDFLAGS_PROGRAM dpkg-buildflags REQUIRED)
  mark_as_advanced(GIT_MSG_DPKG_BUILDFLAGS_PROGRAM)
  function(git_msg_dpkg_flags variable result)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env
        "DEB_BUILD_MAINT_OPTIONS=hardening=+all $ENV{DEB_BUILD_MAINT_OPTIONS}"
        ${GIT_MSG_DPKG_BUILDFLAGS_PROGRAM} --get ${variable}
      WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
      COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    set(${result} ${flags} PARENT_SCOPE)
  endfunction()
  git_msg_dpkg_flags(CPPFLAGS git_msg_cppflags)
  git_msg_dpkg_flags(CXXFLAGS git_msg_cxxflags)
  git_msg_dpkg_flags(LDFLAGS git_msg_ldflags)
  message(STATUS "dpkg-buildflags: ${git_msg_cppflags};${git_msg_cxxflags}; linker: ${git_msg_ldflags}")
  add_compile_options(${git_msg_cppflags} ${git_msg_cxxflags}
    -ffile-prefix-map=${CMAKE_CURRENT_BINARY_DIR}=.)
  add_link_options(${git_msg_ldflags})
endif()
