# SPDX-License-Identifier: MIT
# The C interface's functions, read from its header: the one list that the
# .def for other compilers is written from and that the exports are checked
# against.
#   fnlib_c_functions(<header> <out-var>)
function(fnlib_c_functions header out)
  file(READ ${header} text)
  string(REGEX MATCHALL "FNLIB_API[^;(]* (fnlib_[a-z0-9_]+)\\(" decls "${text}")
  set(names)
  foreach(d ${decls})
    string(REGEX REPLACE ".* (fnlib_[a-z0-9_]+)\\($" "\\1" name "${d}")
    list(APPEND names ${name})
  endforeach()
  list(SORT names)
  set(${out} ${names} PARENT_SCOPE)
endfunction()
