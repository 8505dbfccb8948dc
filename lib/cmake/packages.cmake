# SPDX-License-Identifier: MIT
# The packages of an install, made by cpack from its components:
#
#   component  Debian package   what
#   lib        libfnlib1        the shared library, libfnlib.so.1
#   dev        libfnlib-dev     headers, the .so link, the CMake package, fnlib.pc
#   fnrun      fnrun            the tool and its man page
#   harbour    fnlib-harbour    the Harbour binding, where it is built
#
# Each package holds the licence as a Debian copyright file and the
# changelogs in its documents folder; fnrun's holds the pages its man page
# names. Debian packages are made from a
# build for /usr that takes the system's libraries (the package preset);
# cpack refuses any other build with one line.
# Included by the top-level CMakeLists.txt after every folder.
include(GNUInstallDirs)

set(FNLIB_DEB_MAINTAINER "fnlib maintainers <maintainers@fnlib.invalid>" CACHE STRING
  "The Maintainer of the Debian packages: a name and a mail address")
set(FNLIB_DEB_RELEASE 1 CACHE STRING "The Debian revision of the packages: VERSION-RELEASE")

get_cmake_property(fnlib_installed COMPONENTS)
set(fnlib_components "")
foreach(component lib dev fnrun harbour)
  if(component IN_LIST fnlib_installed)
    list(APPEND fnlib_components ${component})
  endif()
endforeach()

set(CPACK_DEBIAN_LIB_PACKAGE_NAME libfnlib${PROJECT_VERSION_MAJOR})
set(CPACK_DEBIAN_DEV_PACKAGE_NAME libfnlib-dev)
set(CPACK_DEBIAN_FNRUN_PACKAGE_NAME fnrun)
set(CPACK_DEBIAN_HARBOUR_PACKAGE_NAME fnlib-harbour)
set(fnlib_deb_version ${PROJECT_VERSION}-${FNLIB_DEB_RELEASE})

# The man pages fnrun installs, compressed in place as Debian asks (gzip -n:
# no name or time inside, so every build makes the same bytes). Only these
# names: a shared prefix holds other programs' pages.
install(CODE [[
  foreach(page fnrun.1)
    set(path "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/man/man1/${page}")
    if(EXISTS "${path}")
      execute_process(COMMAND gzip -9nf "${path}" RESULT_VARIABLE rc)
      if(NOT rc EQUAL 0)
        message(FATAL_ERROR "gzip -9nf ${path} failed")
      endif()
      list(REMOVE_ITEM CMAKE_INSTALL_MANIFEST_FILES "${path}")
      list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${path}.gz")
    endif()
  endforeach()
]] COMPONENT fnrun)

# The documents of every package: the licence in Debian's machine-readable
# form, this release's changes (CHANGELOG.md) and the packaging's own
# changelog, dated by the last commit so that a commit always packs the same.
set(fnlib_doc ${PROJECT_BINARY_DIR}/package-doc)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE fnlib_licence)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]+)" fnlib_copyright "${fnlib_licence}")
set(fnlib_copyright ${CMAKE_MATCH_1})
string(FIND "${fnlib_licence}" "Permission is hereby granted" at)
string(SUBSTRING "${fnlib_licence}" ${at} -1 fnlib_licence)
string(STRIP "${fnlib_licence}" fnlib_licence)
string(REPLACE "\n\n" "\n.\n" fnlib_licence "${fnlib_licence}")
string(REPLACE "\n" "\n " fnlib_licence "${fnlib_licence}")
file(CONFIGURE OUTPUT ${fnlib_doc}/copyright CONTENT [[
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: fnlib
Upstream-Contact: @FNLIB_DEB_MAINTAINER@

Files: *
Copyright: @fnlib_copyright@
License: Expat
Comment: The MIT licence, in LICENSE.

License: Expat
 @fnlib_licence@
]] @ONLY)

find_package(Git QUIET)
set(fnlib_date "")
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} log -1 --format=%cD
    OUTPUT_VARIABLE fnlib_date OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
if(NOT fnlib_date)
  string(TIMESTAMP fnlib_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
endif()
file(CONFIGURE OUTPUT ${fnlib_doc}/changelog.Debian CONTENT [[
fnlib (@fnlib_deb_version@) unstable; urgency=medium

  * Packages of fnlib @PROJECT_VERSION@; its changes are in changelog.gz.

 -- @FNLIB_DEB_MAINTAINER@  @fnlib_date@
]] @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/CHANGELOG.md ${fnlib_doc}/changelog COPYONLY)
foreach(f changelog changelog.Debian)
  execute_process(COMMAND gzip -9nfk ${fnlib_doc}/${f} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "gzip -9nfk ${fnlib_doc}/${f} failed")
  endif()
endforeach()
# A first packaging closes no Debian bug: these packages are not uploaded
# to Debian's archive. Only a build for packages installs the override.
file(WRITE ${fnlib_doc}/lintian-overrides
  "# Not uploaded to Debian's archive: there is no bug of its own to close.\n"
  "initial-upload-closes-no-bugs\n")
# The Debian files (changelog.Debian.gz, the lintian override) go only into
# the packages: cpack installs each component by name, a plain
# `cmake --install` installs none of what is EXCLUDE_FROM_ALL.
foreach(component IN LISTS fnlib_components)
  if(WIN32)
    break()  # Windows's ZIP has its own top folder (cmake/windows/release.cmake)
  endif()
  string(TOUPPER ${component} upper)
  set(name ${CPACK_DEBIAN_${upper}_PACKAGE_NAME})
  install(FILES ${fnlib_doc}/copyright ${fnlib_doc}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${name} COMPONENT ${component})
  install(FILES ${fnlib_doc}/changelog.Debian.gz
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${name} COMPONENT ${component} EXCLUDE_FROM_ALL)
  if(FNLIB_SYSTEM_LIBS)
    install(FILES ${fnlib_doc}/lintian-overrides
      DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME ${name} COMPONENT ${component}
      EXCLUDE_FROM_ALL)
  endif()
endforeach()
# fnrun's man page sends its reader to these pages, in fnrun's documents
# folder (share/doc/fnrun under the prefix).
# Windows's ZIP has them in docs/ at its top.
if(WIN32)
  set(fnlib_fnrun_docs docs)
else()
  set(fnlib_fnrun_docs ${CMAKE_INSTALL_DATAROOTDIR}/doc/${CPACK_DEBIAN_FNRUN_PACKAGE_NAME})
endif()
if(fnrun IN_LIST fnlib_components)
  install(FILES ${PROJECT_SOURCE_DIR}/docs/fnrun.md ${PROJECT_SOURCE_DIR}/docs/safety.md
    ${PROJECT_SOURCE_DIR}/docs/routines.md ${PROJECT_SOURCE_DIR}/docs/dos-build.md
    DESTINATION ${fnlib_fnrun_docs} COMPONENT fnrun)
endif()

# The library's package asks dpkg's ldconfig trigger to run; cpack's own
# postinst and postrm, which call ldconfig, are taken out after it
# (deb_fixups.cmake).
file(WRITE ${fnlib_doc}/triggers "activate-noawait ldconfig\n")

set(CPACK_PACKAGE_NAME fnlib)
set(CPACK_PACKAGE_VENDOR "the fnlib authors")
set(CPACK_PACKAGE_CONTACT "${FNLIB_DEB_MAINTAINER}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_COMPONENTS_ALL ${fnlib_components})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/cpack_project.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/deb_fixups.cmake)
# What cpack_project.cmake checks before it makes Debian packages, and the
# documents deb_fixups.cmake gives the debug-symbol packages.
set(CPACK_FNLIB_DOC_DIR ${fnlib_doc})
set(CPACK_FNLIB_SYSTEM_LIBS ${FNLIB_SYSTEM_LIBS})
set(CPACK_FNLIB_LIBDIR ${CMAKE_INSTALL_LIBDIR})
set(CPACK_FNLIB_MULTIARCH_LIBDIR lib/${CMAKE_LIBRARY_ARCHITECTURE})
set(CPACK_FNLIB_STRIP ${CMAKE_STRIP})
set(CPACK_FNLIB_AR ${CMAKE_AR})
set(CPACK_FNLIB_OBJCOPY ${CMAKE_OBJCOPY})

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_PACKAGE_SOURCE fnlib)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${FNLIB_DEB_RELEASE})
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
# Binaries stripped, their debug symbols in -dbgsym packages beside.
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(fnlib_about [[
fnlib is the native routine library of a bookkeeping application written
in Clipper 5.2 for MS-DOS, rebuilt in C++: document-code conversion used
in index keys, fields read back from the text screen, window moving and
band scrolling, a text file viewer, DOS and processor queries, directories,
a speaker tone, mouse reset and a CGA start-up picture. The routines are
called by name on a modelled PC, deterministic and in memory, or on this
computer's terminal, file system and sound device.
]])

set(CPACK_DEBIAN_LIB_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_LIB_PACKAGE_MULTIARCH same)
set(CPACK_DEBIAN_LIB_PACKAGE_CONTROL_EXTRA ${fnlib_doc}/triggers)
set(CPACK_DEBIAN_LIB_DESCRIPTION "native routines of a Clipper 5.2 application
${fnlib_about}
This package holds the shared library.")

set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_PACKAGE_MULTIARCH same)
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "${CPACK_DEBIAN_LIB_PACKAGE_NAME} (= ${fnlib_deb_version})")
set(CPACK_DEBIAN_DEV_DESCRIPTION "native routines of a Clipper 5.2 application - development files
${fnlib_about}
This package holds what a C++20 program needs to be built against fnlib:
the header fnlib/fnlib.h, the CMake package (find_package(fnlib)) and the
pkg-config file fnlib.pc.")

set(CPACK_DEBIAN_FNRUN_PACKAGE_SECTION utils)
# fnrun sounds its tones through ALSA, loading libasound.so.2 when it plays.
set(CPACK_DEBIAN_FNRUN_PACKAGE_RECOMMENDS "libasound2")
set(CPACK_DEBIAN_FNRUN_DESCRIPTION "runs the routines of a Clipper 5.2 application by name
${fnlib_about}
fnrun calls the routines from the command line, one program run for all
its statements, and prints each result as the application's language
writes it. It pages through text files with the application's viewer,
shows its start-up picture, runs statement files, and writes the text
screen, its colours, the tones and pictures of the display to files.")

set(CPACK_DEBIAN_HARBOUR_PACKAGE_SECTION devel)
# What fnlib.hbc links besides the archive (harbour/CMakeLists.txt).
set(CPACK_DEBIAN_HARBOUR_PACKAGE_DEPENDS "${FNLIB_HARBOUR_DEB_DEPENDS}")
set(CPACK_DEBIAN_HARBOUR_DESCRIPTION "Harbour binding of fnlib's Clipper 5.2 routines
${fnlib_about}
This package makes every routine a Harbour function of its own name, so
that the application's Clipper code built with Harbour calls them as it
always did, with hbmk2's fnlib.hbc.")

# The Windows build packs one zip of every component.
if(WIN32)
  set(CPACK_GENERATOR ZIP)  # CPACK_SYSTEM_NAME: windows-x64 or windows-x86, from cmake/windows/
endif()
include(CPack)
