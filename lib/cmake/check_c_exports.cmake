# SPDX-License-Identifier: MIT
# The header's C functions, the .def, the MSVC import library and the DLL's
# export table name the same functions.
#   cmake -DHEADER=... -DDEF=... -DLIB=... -DDLL=... -DOBJDUMP=... -DNM=...
#         -P check_c_exports.cmake
include(${CMAKE_CURRENT_LIST_DIR}/c_exports.cmake)
fnlib_c_functions(${HEADER} header_names)

file(STRINGS ${DEF} def_lines REGEX "^  fnlib_")
set(def_names)
foreach(l ${def_lines})
  string(STRIP "${l}" l)
  list(APPEND def_names ${l})
endforeach()
list(SORT def_names)

execute_process(COMMAND ${OBJDUMP} -p ${DLL} OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${DLL} failed")
endif()
# The export table's lines read "[   3] fnlib_call"; brackets would split
# CMake's lists, so they go first.
string(REPLACE "]" " " dump "${dump}")
string(REPLACE "[" " " dump "${dump}")
string(REGEX MATCHALL " fnlib_[a-z0-9_]+" found "${dump}")
set(dll_names)
foreach(f ${found})
  string(STRIP "${f}" f)
  list(APPEND dll_names ${f})
endforeach()
list(SORT dll_names)

execute_process(COMMAND ${NM} ${LIB} OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${NM} ${LIB} failed")
endif()
# 32-bit Windows decorates C names with an underscore: __imp__fnlib_call.
string(REGEX MATCHALL "__imp__?fnlib_[a-z0-9_]+" found "${symbols}")
set(lib_names)
foreach(f ${found})
  string(REGEX REPLACE "^__imp__?" "" f "${f}")
  list(APPEND lib_names ${f})
endforeach()
list(REMOVE_DUPLICATES lib_names)
list(SORT lib_names)

list(LENGTH header_names count)
if(count EQUAL 0)
  message(FATAL_ERROR "no C functions read from ${HEADER}")
endif()
foreach(what def dll lib)
  if(NOT "${${what}_names}" STREQUAL "${header_names}")
    message(FATAL_ERROR "the ${what}'s C functions differ from the header's:\n"
                        "  header: ${header_names}\n  ${what}: ${${what}_names}")
  endif()
endforeach()
message("${count} C functions, the same in the header, fnlib.def, fnlib.lib and fnlib.dll")
