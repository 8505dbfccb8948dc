# SPDX-License-Identifier: MIT
# Cross build for 64-bit Windows with Debian's mingw-w64 (the posix thread
# model, for std::thread). Tests run under Wine, through cmake/wine-run.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(FNLIB_MINGW x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${FNLIB_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${FNLIB_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${FNLIB_MINGW}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${FNLIB_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The emulator, with the build's own Wine prefix, is set by the top-level
# CMakeLists.txt.
