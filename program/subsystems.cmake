# SPDX-License-Identifier: MIT
# The subsystems, as both builds read them: the host build (its libraries
# and the program run) and FNRUN.COM's (realmode/). Each routine folder names
# its class, its rows' header and its sources once, in its sources.cmake:
#
#   fn_subsystem(fn_doccode DocCodes docCodes doccode/doccode_routines.h doccode.cpp)
#
# A build defines fn_build_subsystem(library sources...) to build them its
# way; both then write the list of subsystems with fn_write_subsystems.
include_guard(GLOBAL)

# The routine folders, in the order of the table of routines.
set(FN_SUBSYSTEM_FOLDERS doccode screenread window picture viewer system speaker_mouse)

# Records a subsystem: its library, its class and the member of the program
# run that holds its object, the header of its rows, and its sources
# (relative to the folder of the file that calls this).
function(fn_subsystem library class member header)
  set(sources "")
  foreach(source ${ARGN})
    if(NOT IS_ABSOLUTE ${source})
      set(source ${CMAKE_CURRENT_LIST_DIR}/${source})
    endif()
    list(APPEND sources ${source})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY FNLIB_SUBSYSTEMS "${class}:${member}:${header}")
  set_property(GLOBAL APPEND PROPERTY FNLIB_SUBSYSTEM_LIBRARIES ${library})
  set_property(GLOBAL APPEND PROPERTY FNLIB_SUBSYSTEM_SOURCES ${sources})
  if(COMMAND fn_build_subsystem)
    fn_build_subsystem(${library} ${sources})
  endif()
endfunction()

# Writes a header that includes every subsystem's rows and defines
# FN_SUBSYSTEMS(X) as X(class, member) for each, in folder order.
function(fn_write_subsystems path)
  get_property(subsystems GLOBAL PROPERTY FNLIB_SUBSYSTEMS)
  set(includes "")
  set(entries "")
  foreach(s ${subsystems})
    string(REPLACE ":" ";" parts ${s})
    list(GET parts 0 class)
    list(GET parts 1 member)
    list(GET parts 2 header)
    string(APPEND includes "#include \"${header}\"\n")
    string(APPEND entries "  X(${class}, ${member}) \\\n")
  endforeach()
  file(CONFIGURE OUTPUT ${path} CONTENT
"#pragma once
// Written by the build from the subsystems registered in their folders.
${includes}
// X(class, member) for every subsystem, in folder order.
#define FN_SUBSYSTEMS(X) \\
${entries}
")
endfunction()
