# SPDX-License-Identifier: MIT
# What both mingw-w64 toolchain files share, once FNLIB_MINGW names the
# target (x86_64-w64-mingw32 or i686-w64-mingw32): Debian's compilers of
# the posix thread model (for std::thread), mingw-w64's root for libraries,
# headers and packages, and the folders a user names in CMAKE_PREFIX_PATH
# (an unpacked fnlib ZIP, say) searched as they are, not below that root.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${FNLIB_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${FNLIB_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${FNLIB_MINGW}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${FNLIB_MINGW})
set(fnlib_prefixes ${CMAKE_PREFIX_PATH})
if(DEFINED ENV{CMAKE_PREFIX_PATH})
  string(REPLACE ":" ";" fnlib_env_prefixes "$ENV{CMAKE_PREFIX_PATH}")
  list(APPEND fnlib_prefixes ${fnlib_env_prefixes})
endif()
foreach(prefix IN LISTS fnlib_prefixes)
  if(IS_ABSOLUTE "${prefix}")
    list(APPEND CMAKE_FIND_ROOT_PATH ${prefix})
  endif()
endforeach()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The emulator, with the build's own Wine prefix, is set by cmake/windows.cmake.
