# SPDX-License-Identifier: MIT
# Fails when a picture the build made differs from the one docs/images keeps:
#   cmake -DROOT=<source tree> -DMADE=<folder> -P compare_pictures.cmake
cmake_minimum_required(VERSION 3.20)
file(GLOB stored RELATIVE ${ROOT}/docs/images ${ROOT}/docs/images/*.png)
set(stale)
foreach(picture IN LISTS stored)
  if(NOT EXISTS ${MADE}/${picture})
    list(APPEND stale "${picture} (the README's commands make no such picture)")
    continue()
  endif()
  file(SHA256 ${ROOT}/docs/images/${picture} want)
  file(SHA256 ${MADE}/${picture} got)
  if(NOT want STREQUAL got)
    list(APPEND stale ${picture})
  endif()
endforeach()
if(stale)
  list(JOIN stale ", " stale)
  message(FATAL_ERROR "docs/images is stale: ${stale} differ from what the README's commands draw; "
                      "if the new pictures are right: cp ${MADE}/*.png ${ROOT}/docs/images/")
endif()
message(STATUS "docs/images: every picture is what the README's commands draw")
