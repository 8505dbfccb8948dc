# Makes the .deb of this build in a fresh directory and checks that it
# holds the library, its headers, its package files, fnrun and its page.
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -P check_deb.cmake
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND cpack -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${WORK_DIR}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
file(GLOB deb ${WORK_DIR}/*.deb)
if(NOT rc EQUAL 0 OR NOT deb)
  message(FATAL_ERROR "cpack -G DEB failed (${rc}):\n${out}")
endif()
execute_process(COMMAND dpkg-deb --contents ${deb} OUTPUT_VARIABLE contents RESULT_VARIABLE rc)
foreach(want "/usr/bin/fnrun" "/usr/share/man/man1/fnrun.1" "/usr/include/fnlib/fnlib.h"
             "/libfnlib.so.1" "/cmake/fnlib/fnlibConfig.cmake" "/pkgconfig/fnlib.pc")
  string(FIND "${contents}" "${want}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the .deb lacks ${want}:\n${contents}")
  endif()
endforeach()
execute_process(COMMAND dpkg-deb --field ${deb} Package Version OUTPUT_VARIABLE fields)
message("${fields}")
file(REMOVE_RECURSE ${WORK_DIR})
