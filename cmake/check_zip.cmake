# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# The Windows ZIP: cpack -G ZIP in the build, then it must hold what a user
# of fnrun.exe and of fnlib.dll needs and nothing of Debian's packaging, and
# its binaries must carry fnlib's version resource and manifest (read back
# under Wine by resource_check.exe). The ZIP is left unpacked in WORK_DIR
# for the tests that build against it.
#   cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DSYSTEM_NAME=windows-x64 -DVERSION=... -DHARBOUR=ON|OFF
#         -DWORK_DIR=... -DWINE_RUN=... -DWINEPREFIX=... -DRESOURCE_CHECK=... [-DRUNTIME=DLLs]
#         -P check_zip.cmake
execute_process(COMMAND ${CMAKE_CPACK_COMMAND} -G ZIP WORKING_DIRECTORY ${BUILD_DIR}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cpack failed:\n${out}")
endif()
set(zip ${BUILD_DIR}/fnlib-${VERSION}-${SYSTEM_NAME}.zip)
if(NOT EXISTS ${zip})
  message(FATAL_ERROR "cpack made no ${zip}:\n${out}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${zip} WORKING_DIRECTORY ${WORK_DIR} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cannot unpack ${zip}")
endif()
set(top ${WORK_DIR}/fnlib-${VERSION}-${SYSTEM_NAME})
file(GLOB_RECURSE listing RELATIVE ${top} ${top}/*)
list(SORT listing)
list(JOIN listing "\n  " shown)

set(want bin/fnrun.exe bin/fnlib.dll lib/fnlib.dll.a include/fnlib/fnlib.h include/fnlib/version.h
  lib/cmake/fnlib/fnlibConfig.cmake lib/cmake/fnlib/fnlibConfigVersion.cmake
  lib/cmake/fnlib/fnlibTargets.cmake README.txt LICENSE.txt THIRD-PARTY-NOTICES.txt docs/fnrun.md)
if(HARBOUR)
  list(APPEND want lib/fnlib/harbour/fnlib.hbc lib/fnlib/harbour/libfnharbour.a)
endif()
# 32-bit: mingw-w64's run-time DLLs beside fnlib.dll.
foreach(dll IN LISTS RUNTIME)
  get_filename_component(name ${dll} NAME)
  list(APPEND want bin/${name})
endforeach()
# The C interface, for any compiler: its header, the .def and MSVC's import
# library.
if(EXISTS ${SOURCE_DIR}/include/fnlib/fnlib_c.h)
  list(APPEND want include/fnlib/fnlib_c.h lib/fnlib.def lib/fnlib.lib)
endif()
foreach(file IN LISTS want)
  if(NOT file IN_LIST listing)
    message(FATAL_ERROR "${file} is not in ${zip}:\n  ${shown}")
  endif()
endforeach()
# Debian's packaging stays in the Debian packages.
foreach(file IN LISTS listing)
  if(file MATCHES "^share/|changelog|copyright$|lintian|\\.[1-9](\\.gz)?$")
    message(FATAL_ERROR "${file} of Debian's packaging is in ${zip}:\n  ${shown}")
  endif()
endforeach()

# The texts a user opens with Notepad have Windows's line ends; the
# notices name what is linked in.
foreach(text README.txt LICENSE.txt THIRD-PARTY-NOTICES.txt)
  file(READ ${top}/${text} body HEX)
  string(REGEX REPLACE "(..)" "\\1 " bytes "${body}")
  string(REPLACE "0d 0a " "" bare "${bytes}")
  if(bare MATCHES "0a ")
    message(FATAL_ERROR "${text} has lines that do not end in CR LF")
  endif()
endforeach()
file(READ ${top}/THIRD-PARTY-NOTICES.txt notices)
foreach(part "winpthreads" "GCC Runtime Library Exception")
  string(FIND "${notices}" "${part}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "THIRD-PARTY-NOTICES.txt does not name ${part}")
  endif()
endforeach()
file(READ ${top}/README.txt readme)
string(FIND "${readme}" "fnlib ${VERSION} for Windows" at)
if(at EQUAL -1)
  message(FATAL_ERROR "README.txt does not give the version ${VERSION}:\n${readme}")
endif()

# fnlib's own version resource and manifest, as Windows reads them; none of
# winpthread's ("POSIX WinThreads for Windows", in UTF-16).
set(winthreads "")
foreach(c W i n T h r e a d s)
  string(HEX "${c}" h)
  string(APPEND winthreads "${h}00")
endforeach()
foreach(pair "bin/fnrun.exe|fnrun: runs fnlib's routines by name"
             "bin/fnlib.dll|fnlib: the routines of a Clipper 5.2 application")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 file)
  list(GET pair 1 description)
  execute_process(COMMAND ${WINE_RUN} ${WINEPREFIX} ${RESOURCE_CHECK} ${top}/${file} ${description} ${VERSION}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${file}'s resources are not fnlib's:\n${out}")
  endif()
  message(STATUS "${out}")
  file(READ ${top}/${file} bytes HEX)
  string(FIND "${bytes}" "${winthreads}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "${file} carries winpthread's version resource")
  endif()
endforeach()
message(STATUS "${zip} holds:\n  ${shown}")
