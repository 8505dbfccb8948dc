# SPDX-License-Identifier: MIT
# Every compiler and link flag of the build, written once: the warnings
# (which FNRUN.COM's build in realmode/ reads too), what every target of
# this project takes (fn_flags), and the C++ and GCC run times linked into
# a program (fn_static_runtime). Warnings fail the build where the
# CMAKE_COMPILE_WARNING_AS_ERROR the CI presets set is on.
#
# fn_apply_flags(), called once at the end of the top-level CMakeLists.txt,
# gives fn_flags to every library and program of the tree; the folders'
# CMakeLists.txt name no flag of their own for it.
include_guard(GLOBAL)

set(FN_WARNINGS -Wall -Wextra)

add_library(fn_flags INTERFACE)
target_compile_options(fn_flags INTERFACE ${FN_WARNINGS})
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # Nothing interposes fnlib's functions: calls within a library stay
  # inlined as in position-dependent code.
  target_compile_options(fn_flags INTERFACE -fno-semantic-interposition)
endif()

# The C++ and GCC run times linked into a program, so that it runs where
# they are not installed (fnrun; every program on Windows).
add_library(fn_static_runtime INTERFACE)
target_link_options(fn_static_runtime INTERFACE -static-libgcc -static-libstdc++)

if(WIN32)
  # Windows 10's API; Unicode forms of the calls.
  target_compile_definitions(fn_flags INTERFACE _WIN32_WINNT=0x0A00 WINVER=0x0A00 UNICODE _UNICODE)
  # Programs run alone: the run times and winpthread linked in, only the
  # objects that are used (so none of winpthread's own version resource).
  # 32-bit, fnlib.dll and its users share mingw-w64's run-time DLLs
  # instead (cmake/windows.cmake).
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    target_link_options(fn_flags INTERFACE -static)
  endif()
endif()

# Every library and program defined under the project's source tree takes
# fn_flags; what the tree builds from elsewhere (GoogleTest's sources on
# Windows) keeps its own flags and does not fail on its warnings.
function(fn_apply_flags)
  set(dirs ${PROJECT_SOURCE_DIR})
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${subdirs})
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
        continue()
      endif()
      cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${dir}" NORMALIZE inside)
      if(inside)
        target_link_libraries(${target} PRIVATE $<BUILD_INTERFACE:fn_flags>)
      else()
        set_target_properties(${target} PROPERTIES COMPILE_WARNING_AS_ERROR OFF)
      endif()
    endforeach()
  endwhile()
endfunction()
