# SPDX-License-Identifier: MIT
# Writes fnlib.def, the C interface's exports from fnlib.dll, for linkers
# other than GNU ld (MSVC's lib.exe and link.exe, clang-cl).
#   cmake -DHEADER=... -DOUTPUT=... -P make_def.cmake
include(${CMAKE_CURRENT_LIST_DIR}/c_exports.cmake)
fnlib_c_functions(${HEADER} names)
set(def "LIBRARY fnlib.dll\nEXPORTS\n")
foreach(n ${names})
  string(APPEND def "  ${n}\n")
endforeach()
file(WRITE ${OUTPUT} "${def}")
