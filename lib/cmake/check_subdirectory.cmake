# SPDX-License-Identifier: MIT
# A project that takes fnlib in with add_subdirectory gets the library and
# fnrun, and none of fnlib's tests, benchmarks or FNRUN.COM check: it is
# configured in a scratch folder and lists what it would build.
#   cmake -DSOURCE_DIR=... -DWORK_DIR=... -DCXX=... -P check_subdirectory.cmake
include(${CMAKE_CURRENT_LIST_DIR}/script_helpers.cmake)
file(REMOVE_RECURSE ${WORK_DIR})
file(WRITE ${WORK_DIR}/app/CMakeLists.txt "cmake_minimum_required(VERSION 3.25)
project(app LANGUAGES CXX)
add_subdirectory(\"${SOURCE_DIR}\" fnlib)
foreach(unwanted fnlib_api_tests fnrun_tests fnlib_bench fnrun_dos)
  if(TARGET \${unwanted})
    message(FATAL_ERROR \"add_subdirectory(fnlib) builds \${unwanted}\")
  endif()
endforeach()
if(NOT TARGET fnlib::fnlib OR NOT TARGET fnrun)
  message(FATAL_ERROR \"add_subdirectory(fnlib) gives no fnlib::fnlib or fnrun\")
endif()
")
run(${CMAKE_COMMAND} -S ${WORK_DIR}/app -B ${WORK_DIR}/build -G Ninja -DCMAKE_CXX_COMPILER=${CXX}
  -DFNLIB_HARBOUR=OFF)
run(${CMAKE_COMMAND} --build ${WORK_DIR}/build --target help)
foreach(unwanted _tests bench)
  if(out MATCHES "[a-z_]*${unwanted}[a-z_]*:")
    message(FATAL_ERROR "add_subdirectory(fnlib) would build ${CMAKE_MATCH_0}\n${out}")
  endif()
endforeach()
message("add_subdirectory(fnlib): the library and fnrun, no tests or benchmarks")
file(REMOVE_RECURSE ${WORK_DIR})
