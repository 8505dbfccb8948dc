# SPDX-License-Identifier: MIT
# Cross build for 64-bit Windows with Debian's mingw-w64 (the posix thread
# model, for std::thread). Tests run under Wine, through cmake/wine-run.
# A program of your own finds an unpacked fnlib ZIP with this file and
# -DCMAKE_PREFIX_PATH=<the unpacked folder>.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(FNLIB_MINGW x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/windows/mingw-common.cmake)
