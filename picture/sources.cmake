# SPDX-License-Identifier: MIT
# The subsystem's class, rows and sources, read by the host build and by
# FNRUN.COM's (see program/subsystems.cmake): the committed title.pic is
# built into the program as a source of its own.
set(title_cpp ${CMAKE_CURRENT_BINARY_DIR}/title_picture.cpp)
add_custom_command(
  OUTPUT ${title_cpp}
  COMMAND ${CMAKE_COMMAND} -DINPUT=${CMAKE_CURRENT_LIST_DIR}/title.pic -DOUTPUT=${title_cpp}
          -P ${CMAKE_CURRENT_LIST_DIR}/embed_picture.cmake
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/title.pic ${CMAKE_CURRENT_LIST_DIR}/embed_picture.cmake
  COMMENT "Building title.pic into the program"
  VERBATIM)
fn_subsystem(fn_picture Picture picture picture/picture_routines.h picture.cpp ${title_cpp})
