# SPDX-License-Identifier: MIT
# Runs Harbour test programs one after the other in a fresh directory, so a
# later one can use what an earlier one left; fails at the first that does.
# RUNNER, when given, runs each (Wine for Windows's programs).
#   cmake -DWORK_DIR=... "-DPROGRAMS=a ARG,b" [-DRUNNER=...] -P run_programs.cmake
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
string(REPLACE "," ";" PROGRAMS "${PROGRAMS}")
foreach(program ${PROGRAMS})
  separate_arguments(command UNIX_COMMAND "${program}")
  execute_process(COMMAND ${RUNNER} ${command} WORKING_DIRECTORY ${WORK_DIR} INPUT_FILE /dev/null
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 300)
  # GTSTD prints the last screen at exit; the verdict is the last line.
  string(REGEX MATCH "[^\n]*\n?$" last "${out}")
  message("${program}: ${last}${err}")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${program} failed (${rc})")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK_DIR})
