# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# The MSI made, installed with msiexec /qn under Wine (in a Wine prefix of
# its own, made afresh: no other product holds its components), its files checked
# against the unpacked ZIP's (the same layout, byte for byte), the installed
# fnrun.exe run, then the MSI removed with msiexec /x /qn and nothing left.
#   cmake -DZIP=... -DWIXL=... -DVERSION=... -DARCH=... -DOUTPUT=... -DZIP_DIR=...
#         -DWINE_RUN=... -DWINEPREFIX=... -P check_msi.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../../../lib/cmake/script_helpers.cmake)

run(${CMAKE_COMMAND} -DZIP=${ZIP} -DWIXL=${WIXL} -DVERSION=${VERSION} -DARCH=${ARCH}
    -DOUTPUT=${OUTPUT} -P ${CMAKE_CURRENT_LIST_DIR}/../make_msi.cmake)
file(REMOVE_RECURSE ${WINEPREFIX})

run(${WINE_RUN} ${WINEPREFIX} msiexec /i ${OUTPUT} /qn)
if(ARCH STREQUAL "x64")
  set(installed "${WINEPREFIX}/drive_c/Program Files/fnlib")
else()
  # A 32-bit package in Wine's 64-bit prefix goes where Windows puts it.
  set(installed "${WINEPREFIX}/drive_c/Program Files (x86)/fnlib")
  if(NOT EXISTS "${WINEPREFIX}/drive_c/Program Files (x86)")
    set(installed "${WINEPREFIX}/drive_c/Program Files/fnlib")
  endif()
endif()
file(GLOB_RECURSE got RELATIVE "${installed}" "${installed}/*")
file(GLOB_RECURSE want RELATIVE ${ZIP_DIR} ${ZIP_DIR}/*)
list(SORT got)
list(SORT want)
if(NOT got STREQUAL want)
  list(JOIN got "\n  " got_text)
  list(JOIN want "\n  " want_text)
  message(FATAL_ERROR "the MSI installed\n  ${got_text}\nwhere the ZIP holds\n  ${want_text}")
endif()
foreach(file IN LISTS want)
  file(SHA256 "${installed}/${file}" a)
  file(SHA256 ${ZIP_DIR}/${file} b)
  if(NOT a STREQUAL b)
    message(FATAL_ERROR "${file} installed by the MSI differs from the ZIP's")
  endif()
endforeach()
run(${WINE_RUN} ${WINEPREFIX} "${installed}/bin/fnrun.exe" --version)
expect("the installed fnrun.exe --version" "${out}" "${VERSION}")

run(${WINE_RUN} ${WINEPREFIX} msiexec /x ${OUTPUT} /qn)
file(GLOB_RECURSE left "${installed}/*")
if(left OR EXISTS "${installed}")
  message(FATAL_ERROR "msiexec /x left ${installed}: ${left}")
endif()
file(REMOVE ${OUTPUT})
list(LENGTH want n)
message(STATUS "the MSI installed the ZIP's ${n} files and removed them")
