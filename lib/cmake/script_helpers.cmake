# SPDX-License-Identifier: MIT
# What the test scripts of this folder share.

# Runs a command; stops the script with its output when it fails, else
# leaves the output in `out`.
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    list(JOIN ARGN " " line)
    message(FATAL_ERROR "failed (${rc}): ${line}\n${out}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

# Stops the script unless text holds every piece given after it.
function(expect what text)
  foreach(want IN LISTS ARGN)
    string(FIND "${text}" "${want}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${what} lacks ${want}:\n${text}")
    endif()
  endforeach()
endfunction()
