# SPDX-License-Identifier: MIT
# Installs the build into a fresh prefix, then builds both consumers in
# examples/ against that install only and runs them: each must print what
# it did and find the library through its run path, with no
# LD_LIBRARY_PATH. The CMake one is also installed and run from there.
#   cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DWORK_DIR=... -DCXX=...
#         -DCXX_FLAGS=... -DLINK_FLAGS=... -P run_examples.cmake
include(${CMAKE_CURRENT_LIST_DIR}/script_helpers.cmake)

# Runs a program with no library path of the caller's and checks that its
# output holds every line given.
function(run_example program)
  run(${CMAKE_COMMAND} -E env --unset=LD_LIBRARY_PATH ${program})
  expect("the output of ${program}" "${out}" ${ARGN})
  message("${program}:\n${out}")
endfunction()

set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

file(GLOB pc_file ${prefix}/lib*/pkgconfig/fnlib.pc ${prefix}/lib/*/pkgconfig/fnlib.pc)
foreach(f include/fnlib/fnlib.h include/fnlib/version.h include/fnlib/export.h
          include/fnlib/fnlib_c.h bin/fnrun share/man/man1/fnrun.1.gz
          share/doc/libfnlib1/copyright share/doc/fnrun/changelog.gz)
  if(NOT EXISTS ${prefix}/${f})
    message(FATAL_ERROR "the install lacks ${f}")
  endif()
endforeach()
if(EXISTS ${prefix}/share/man/man1/fnrun.1 OR EXISTS ${prefix}/include/fnlib/version.h.in)
  message(FATAL_ERROR "the install holds fnrun.1 uncompressed or version.h.in")
endif()
# Debian's own files belong to the packages only.
file(GLOB_RECURSE debian_files ${prefix}/*changelog.Debian* ${prefix}/share/lintian/*)
if(debian_files)
  message(FATAL_ERROR "a plain install holds Debian's files: ${debian_files}")
endif()
# The pages fnrun's man page names, where it says they are.
foreach(page fnrun.md safety.md routines.md)
  if(NOT EXISTS ${prefix}/share/doc/fnrun/${page})
    message(FATAL_ERROR "the install lacks share/doc/fnrun/${page}, named by fnrun's man page")
  endif()
endforeach()
if(NOT pc_file)
  message(FATAL_ERROR "the install lacks fnlib.pc")
endif()
get_filename_component(pc_dir ${pc_file} DIRECTORY)

# The program chooses its C++ standard; fnlib.pc asks for none. Its paths
# are the prefix's own, with nothing to climb.
run(${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${pc_dir} pkg-config --cflags --libs fnlib)
if(out MATCHES "-std")
  message(FATAL_ERROR "fnlib.pc's Cflags name a C++ standard: ${out}")
endif()
string(STRIP "${out}" out)
get_filename_component(lib_dir ${pc_dir} DIRECTORY)
if(NOT out STREQUAL "-I${prefix}/include -L${lib_dir} -lfnlib")
  message(FATAL_ERROR "pkg-config --cflags --libs fnlib gives ${out}, not the prefix's plain paths")
endif()

set(doccodes_lines "FNDOC(\"11\") = \"CR\"" "FNRDOC(\"ZZ\") = \"XX\"" "FNDOC(11) = \"  \""
                   "6 calls, every answer the table's")
# find_package(fnlib)
run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/examples/cmake -B ${WORK_DIR}/cmake -G Ninja
    -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_CXX_COMPILER=${CXX}
    "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${LINK_FLAGS}")
run(${CMAKE_COMMAND} --build ${WORK_DIR}/cmake)
run_example(${WORK_DIR}/cmake/doccodes ${doccodes_lines})
run(${CMAKE_COMMAND} --install ${WORK_DIR}/cmake --prefix ${WORK_DIR}/app)
run_example(${WORK_DIR}/app/bin/doccodes ${doccodes_lines})

# pkg-config, from a copy of the folder so the source tree stays clean, in
# C++23: a later standard than the library's own.
file(COPY ${SOURCE_DIR}/examples/pkgconfig/ DESTINATION ${WORK_DIR}/pkgconfig)
run(${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${pc_dir} make -C ${WORK_DIR}/pkgconfig CXX=${CXX}
    CXXSTD=-std=c++23 "CXXFLAGS=${CXX_FLAGS}" "LDFLAGS=${LINK_FLAGS}")
run_example(${WORK_DIR}/pkgconfig/screenfields "FNIL(5, 17) = 10" "DOSVER() = 5"
            "every answer right")
file(REMOVE_RECURSE ${WORK_DIR})
