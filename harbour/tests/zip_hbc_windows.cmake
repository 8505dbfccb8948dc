# SPDX-License-Identifier: MIT
# A Harbour program built against the unpacked Windows ZIP's fnlib.hbc
# alone, then run under Wine: the .hbc names nothing of the build tree and
# finds its archive beside itself.
#   cmake "-DHBMK2=<hbmk2 command>" -DPACKAGE=<unpacked ZIP> -DPROGRAM=installed.prg
#         -DBUILD_DIR=... -DWORK_DIR=... "-DRUNNER=<wine-run PREFIX>" -P zip_hbc_windows.cmake
cmake_minimum_required(VERSION 3.25)
set(hbc ${PACKAGE}/lib/fnlib/harbour/fnlib.hbc)
if(NOT EXISTS ${hbc} OR NOT EXISTS ${PACKAGE}/lib/fnlib/harbour/libfnharbour.a)
  message(FATAL_ERROR "the ZIP has no lib/fnlib/harbour/fnlib.hbc beside libfnharbour.a")
endif()
file(READ ${hbc} text)
string(FIND "${text}" "${BUILD_DIR}" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "the ZIP's fnlib.hbc names the build tree:\n${text}")
endif()
# The package moved to a folder of its own, the program in another.
file(REMOVE_RECURSE ${WORK_DIR})
file(COPY ${PACKAGE}/ DESTINATION ${WORK_DIR}/moved)
file(COPY ${PROGRAM} DESTINATION ${WORK_DIR}/app)
get_filename_component(name ${PROGRAM} NAME)
file(RENAME ${WORK_DIR}/app/${name} ${WORK_DIR}/app/app.prg)
execute_process(COMMAND ${HBMK2} -q -gtstd app.prg ../moved/lib/fnlib/harbour/fnlib.hbc
    -ldflag=-L../moved/lib/fnlib/harbour -oapp
  WORKING_DIRECTORY ${WORK_DIR}/app RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "hbmk2 against the ZIP's fnlib.hbc failed:\n${out}")
endif()
execute_process(COMMAND ${RUNNER} ${WORK_DIR}/app/app.exe WORKING_DIRECTORY ${WORK_DIR}/app
  INPUT_FILE /dev/null RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out TIMEOUT 120)
string(REGEX MATCH "[^\n]*\n?$" last "${out}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "app.exe failed (${rc}):\n${out}")
endif()
message(STATUS "app.exe: ${last}")
file(REMOVE_RECURSE ${WORK_DIR})
