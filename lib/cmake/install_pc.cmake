# SPDX-License-Identifier: MIT
# Run while installing (lib/CMakeLists.txt): writes fnlib.pc with the
# prefix being installed to, made plain (no "..", no trailing slash), and
# records it among the files installed.
function(fnlib_install_pc template)
  get_filename_component(FNLIB_PC_PREFIX "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
  if(FNLIB_PC_PREFIX STREQUAL "/")
    set(FNLIB_PC_PREFIX "")
  endif()
  set(pc "$ENV{DESTDIR}${FNLIB_PC_PREFIX}/${FNLIB_PC_LIBDIR}/pkgconfig/fnlib.pc")
  message(STATUS "Installing: ${pc}")
  configure_file("${template}" "${pc}" @ONLY)
  set(CMAKE_INSTALL_MANIFEST_FILES ${CMAKE_INSTALL_MANIFEST_FILES} "${pc}" PARENT_SCOPE)
endfunction()
