# SPDX-License-Identifier: MIT
# The public header, compiled as C++17, must stop at once with its own
# message, and compile cleanly as C++20.
#   cmake -DCXX=... -DSOURCE=... "-DINCLUDES=a;b" -P check_cxx_standard.cmake
set(flags)
foreach(dir ${INCLUDES})
  list(APPEND flags -I${dir})
endforeach()
execute_process(COMMAND ${CXX} -std=c++17 -fsyntax-only ${flags} ${SOURCE}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0)
  message(FATAL_ERROR "the header compiled as C++17")
endif()
if(NOT err MATCHES "fnlib needs C\\+\\+20 or later")
  message(FATAL_ERROR "C++17 did not stop at the header's #error:\n${err}")
endif()
string(REGEX MATCHALL "error:" errors "${err}")
list(LENGTH errors count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "C++17 gave more than the header's one error:\n${err}")
endif()
execute_process(COMMAND ${CXX} -std=c++20 -fsyntax-only ${flags} ${SOURCE}
  RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the header did not compile as C++20:\n${err}")
endif()
message("C++17 stops at: fnlib needs C++20 or later; C++20 compiles")
