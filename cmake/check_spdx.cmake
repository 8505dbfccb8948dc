# SPDX-License-Identifier: MIT
# Fails when a source file of the tree lacks the licence's SPDX line among
# its first three lines. Run as: cmake -DSOURCE_DIR=... -P check_spdx.cmake
cmake_minimum_required(VERSION 3.20)
cmake_policy(SET CMP0009 NEW)  # never follow links while globbing
# The top-level folders but the build trees and git's own.
file(GLOB tops RELATIVE ${SOURCE_DIR} LIST_DIRECTORIES true ${SOURCE_DIR}/* ${SOURCE_DIR}/.ci)
set(candidates "")
foreach(top IN LISTS tops)
  if(top MATCHES "^(build|\\.git)" OR NOT IS_DIRECTORY ${SOURCE_DIR}/${top})
    if(top STREQUAL "CMakeLists.txt")
      list(APPEND candidates ${top})
    endif()
    continue()
  endif()
  file(GLOB_RECURSE found RELATIVE ${SOURCE_DIR} LIST_DIRECTORIES false
       ${SOURCE_DIR}/${top}/*.cpp ${SOURCE_DIR}/${top}/*.h ${SOURCE_DIR}/${top}/*.S
       ${SOURCE_DIR}/${top}/*.ld ${SOURCE_DIR}/${top}/*.cmake ${SOURCE_DIR}/${top}/CMakeLists.txt
       ${SOURCE_DIR}/${top}/*.prg ${SOURCE_DIR}/${top}/*.in ${SOURCE_DIR}/${top}/*.sh
       ${SOURCE_DIR}/${top}/*.py ${SOURCE_DIR}/${top}/*.1)
  list(APPEND candidates ${found})
endforeach()
list(APPEND candidates scripts/setup scripts/dosbox-run .ci/run fuzz/run bench/versus-less
     cmake/wine-run)
set(missing "")
foreach(f IN LISTS candidates)
  if(f MATCHES "^fuzz/corpus/" OR f MATCHES "/cases/" OR f MATCHES "/fixture/")
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/${f} head LIMIT_COUNT 3)
  if(NOT head MATCHES "SPDX-License-Identifier: MIT")
    list(APPEND missing ${f})
  endif()
endforeach()
if(missing)
  list(JOIN missing "\n  " text)
  message(FATAL_ERROR "files without the SPDX-License-Identifier line:\n  ${text}")
endif()
list(LENGTH candidates n)
message(STATUS "${n} source files name their licence")
