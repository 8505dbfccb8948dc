# SPDX-License-Identifier: MIT
# Fails when a C++ file of host/ or fnrun/ that every host builds tests
# which operating system it is built for. What differs between hosts lives
# in files named for the host (x_posix.cpp, x_windows.cpp), which the build
# chooses. Run as cmake -DROOT=<source dir> -P check_shared_files.cmake.
set(os_test "^[ \t]*#[ \t]*(if|ifdef|ifndef|elif)[^\n]*(WIN32|__linux|__unix|__APPLE__|_MSC_VER|__MINGW|__CYGWIN)")
set(found "")
foreach(folder host fnrun)
  file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/${folder}/*.cpp ${ROOT}/${folder}/*.h
       ${ROOT}/${folder}/*.cpp.in)
  foreach(f ${files})
    get_filename_component(name ${f} NAME)
    if(name MATCHES "_(posix|windows)(_test)?\\.")
      continue()
    endif()
    file(STRINGS ${ROOT}/${f} lines REGEX "${os_test}")
    foreach(line ${lines})
      string(APPEND found "\n  ${f}: ${line}")
    endforeach()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "shared files that ask which host they are on (move the host's code to an "
                      "x_posix.cpp or x_windows.cpp):${found}")
endif()
