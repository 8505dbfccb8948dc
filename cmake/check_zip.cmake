# SPDX-License-Identifier: MIT
# The Windows zip: cpack -G ZIP in the build, then the files a user of
# fnrun.exe and of fnlib.dll needs must be in it.
#   cmake -DBUILD_DIR=... -P check_zip.cmake
execute_process(COMMAND ${CMAKE_CPACK_COMMAND} -G ZIP WORKING_DIRECTORY ${BUILD_DIR}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cpack failed:\n${out}")
endif()
file(GLOB zips ${BUILD_DIR}/fnlib-*-windows-x64.zip)
list(LENGTH zips count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one fnlib-*-windows-x64.zip in ${BUILD_DIR}, found: ${zips}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E tar tf ${zips} OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cannot list ${zips}")
endif()
foreach(want bin/fnrun.exe bin/fnlib.dll lib/fnlib.dll.a include/fnlib/fnlib.h
        lib/cmake/fnlib/fnlibConfig.cmake lib/cmake/fnlib/fnlibTargets.cmake)
  if(NOT listing MATCHES "/${want}\n")
    message(FATAL_ERROR "${want} is not in ${zips}:\n${listing}")
  endif()
endforeach()
message(STATUS "${zips} holds fnrun.exe, fnlib.dll, its import library, header and CMake package")
