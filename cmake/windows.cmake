# SPDX-License-Identifier: MIT
# The Windows side of the build, included by the top-level CMakeLists.txt
# when cross-compiling with cmake/mingw-w64.cmake.

set(FNLIB_WINEPREFIX ${PROJECT_BINARY_DIR}/wineprefix)

# Programs run alone, linked -static (cmake/flags.cmake). But 32-bit GCC
# unwinds with DWARF tables, and an exception crosses fnlib.dll only through
# one shared libgcc: there the DLL and its users take mingw-w64's run-time
# DLLs, shipped beside it, and fnrun.exe alone links them in
# (cmake/windows/release.cmake).
if(NOT CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(FNLIB_WINDOWS_RUNTIME_DIR ${PROJECT_BINARY_DIR}/mingw-runtime)
  set(FNLIB_WINDOWS_RUNTIME "")
  foreach(dll libgcc_s_dw2-1.dll libstdc++-6.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
      OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${path}")
      find_file(path_${dll} ${dll} PATHS /usr/${FNLIB_MINGW}/lib NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
      set(path ${path_${dll}})
    endif()
    if(NOT EXISTS "${path}")
      message(FATAL_ERROR "mingw-w64's ${dll} is not found")
    endif()
    file(COPY ${path} DESTINATION ${FNLIB_WINDOWS_RUNTIME_DIR})
    list(APPEND FNLIB_WINDOWS_RUNTIME ${FNLIB_WINDOWS_RUNTIME_DIR}/${dll})
  endforeach()
endif()

# Every program of the build runs under Wine, in a prefix of the build's
# own; a 32-bit one finds mingw-w64's run-time DLLs through WINEPATH.
if(FNLIB_WINDOWS_RUNTIME_DIR)
  string(REPLACE "/" "\\" runtime_dir "Z:${FNLIB_WINDOWS_RUNTIME_DIR}")
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_COMMAND} -E env "WINEPATH=${runtime_dir}"
    ${PROJECT_SOURCE_DIR}/cmake/wine-run ${FNLIB_WINEPREFIX})
else()
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/cmake/wine-run ${FNLIB_WINEPREFIX})
endif()

# The zip's programs and DLL without their debugging sections.
set(CPACK_STRIP_FILES ON)

if(FNLIB_TESTS)
  enable_testing()
  # GoogleTest from Debian's sources (libgtest-dev ships them), for mingw.
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  if(NOT TARGET GTest::gtest_main)
    add_library(GTest::gtest ALIAS gtest)
    add_library(GTest::gtest_main ALIAS gtest_main)
  endif()
  include(GoogleTest)
  # Each test program is one test: listing its cases would start Wine once
  # more for every program at build time.
  function(gtest_discover_tests target)
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES FIXTURES_REQUIRED wine_prefix TIMEOUT 600)
  endfunction()
  # The prefix made once, before any test.
  add_test(NAME WinePrefix.Ready COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} wineboot --init)
  set_tests_properties(WinePrefix.Ready PROPERTIES FIXTURES_SETUP wine_prefix)
endif()

# fnlib's version resource and manifest, the ZIP's top folder, the MSI.
include(${CMAKE_CURRENT_LIST_DIR}/windows/release.cmake)

# The tools that write sources at build time, built for this machine.
include(ExternalProject)
set(host_tools ${PROJECT_BINARY_DIR}/host-tools)
ExternalProject_Add(fnlib_host_tools
  SOURCE_DIR ${PROJECT_SOURCE_DIR}/cmake/host-tools
  BINARY_DIR ${host_tools}
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release
  CMAKE_GENERATOR ${CMAKE_GENERATOR}
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${host_tools}/make_font)
set(FNLIB_HOST_MAKE_FONT ${host_tools}/make_font)
