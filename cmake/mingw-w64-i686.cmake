# SPDX-License-Identifier: MIT
# Cross build for 32-bit Windows with Debian's i686 mingw-w64 (package
# g++-mingw-w64-i686-posix). Tests run under Wine's 32-bit side (wine32).
# A program of your own finds an unpacked fnlib ZIP with this file and
# -DCMAKE_PREFIX_PATH=<the unpacked folder>.
set(CMAKE_SYSTEM_PROCESSOR x86)
set(FNLIB_MINGW i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/windows/mingw-common.cmake)
