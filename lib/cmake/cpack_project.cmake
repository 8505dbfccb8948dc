# SPDX-License-Identifier: MIT
# Read by cpack before each generator. Debian packages come only from a
# build that installs as Debian does: into the multiarch library folder,
# with fnrun taking the system's shared libraries.
if(CPACK_GENERATOR STREQUAL "DEB")
  if(NOT CPACK_FNLIB_SYSTEM_LIBS OR NOT CPACK_FNLIB_LIBDIR STREQUAL CPACK_FNLIB_MULTIARCH_LIBDIR)
    message(FATAL_ERROR "Debian packages are made from a build for /usr with the system's "
      "libraries: cmake --preset package && cmake --build --preset package && "
      "cpack --preset package")
  endif()
endif()
