# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Builds the CMake example of examples/ against the unpacked ZIP alone, as
# a user would: the project's toolchain file and CMAKE_PREFIX_PATH naming
# the unpacked folder, once as a variable and once from the environment;
# then runs it under Wine with fnlib.dll beside it. STATIC=ON links the
# program's run times in (64-bit); 32-bit it takes the ZIP's run-time DLLs,
# as fnlib.dll does.
#   cmake -DPACKAGE=<unpacked folder> -DSOURCE_DIR=... -DWORK_DIR=... -DTOOLCHAIN=...
#         -DWINE_RUN=... -DWINEPREFIX=... -P check_windows_example.cmake
include(${SOURCE_DIR}/lib/cmake/script_helpers.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
set(link_flags "")
if(STATIC)
  set(link_flags "-DCMAKE_EXE_LINKER_FLAGS=-static")
endif()
run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/examples/cmake -B ${WORK_DIR}/variable -G Ninja
    -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN} -DCMAKE_PREFIX_PATH=${PACKAGE} ${link_flags})
expect("the example's configure" "${out}" "Configuring done")
set(ENV{CMAKE_PREFIX_PATH} ${PACKAGE})
run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/examples/cmake -B ${WORK_DIR}/environment -G Ninja
    -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN} ${link_flags})
unset(ENV{CMAKE_PREFIX_PATH})
file(STRINGS ${WORK_DIR}/environment/CMakeCache.txt found REGEX "^fnlib_DIR:")
expect("fnlib_DIR from the environment's CMAKE_PREFIX_PATH" "${found}" "${PACKAGE}/lib/cmake/fnlib")

run(${CMAKE_COMMAND} --build ${WORK_DIR}/variable)
file(GLOB dlls ${PACKAGE}/bin/*.dll)
file(COPY ${dlls} DESTINATION ${WORK_DIR}/variable)
run(${WINE_RUN} ${WINEPREFIX} ${WORK_DIR}/variable/doccodes.exe)
expect("doccodes.exe" "${out}" "FNDOC(\"11\") = \"CR\"")
message(STATUS "doccodes.exe through the ZIP's fnlib.dll:\n${out}")
file(REMOVE_RECURSE ${WORK_DIR})
