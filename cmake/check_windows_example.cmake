# SPDX-License-Identifier: MIT
# Installs the Windows build into a fresh prefix, builds the CMake example
# of examples/ against that install with the same toolchain, and runs it
# under Wine with fnlib.dll beside it.
#   cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DWORK_DIR=... -DWINE_RUN=... -DWINEPREFIX=...
#         -P check_windows_example.cmake
include(${SOURCE_DIR}/lib/cmake/script_helpers.cmake)

set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
# The package is named straight away: the toolchain looks for packages only
# below mingw-w64's own root.
run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/examples/cmake -B ${WORK_DIR}/cmake -G Ninja
    -DCMAKE_TOOLCHAIN_FILE=${SOURCE_DIR}/cmake/mingw-w64.cmake
    -Dfnlib_DIR=${prefix}/lib/cmake/fnlib "-DCMAKE_EXE_LINKER_FLAGS=-static")
run(${CMAKE_COMMAND} --build ${WORK_DIR}/cmake)
file(COPY ${prefix}/bin/fnlib.dll DESTINATION ${WORK_DIR}/cmake)
run(${WINE_RUN} ${WINEPREFIX} ${WORK_DIR}/cmake/doccodes.exe)
message(STATUS "doccodes.exe through fnlib.dll:\n${out}")
file(REMOVE_RECURSE ${WORK_DIR})
