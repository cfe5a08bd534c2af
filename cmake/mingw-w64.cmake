# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (the POSIX
# threads flavour, g++-mingw-w64-x86-64-posix). The windows preset names
# this file; the tests then run under Wine, through the emulator set in
# cmake/windows.cmake.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(GIT_MSG_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${GIT_MSG_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${GIT_MSG_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${GIT_MSG_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${GIT_MSG_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
