# SPDX-License-Identifier: MIT
# The PC interface's sources, read by this folder's CMakeLists.txt, by
# FNRUN.COM's build (realmode/) and by a cross build's own tools
# (cmake/host-tools/). The freestanding ones, which FNRUN.COM builds too:
# code page 437's codes and the keys' names. A new file of the folder is
# named here.
set(FN_PLATFORM_FREESTANDING_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/cp437_codes.cpp ${CMAKE_CURRENT_LIST_DIR}/key_names.cpp)
set(FN_PLATFORM_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/platform.cpp ${CMAKE_CURRENT_LIST_DIR}/cp437.cpp
  ${FN_PLATFORM_FREESTANDING_SOURCES})
