# Installs the build into a fresh prefix, then builds both consumers in
# examples/ against that install only and runs them.
#   cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DWORK_DIR=... -DCXX=...
#         -DCXX_FLAGS=... -DLINK_FLAGS=... -P run_examples.cmake
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    list(JOIN ARGN " " line)
    message(FATAL_ERROR "failed (${rc}): ${line}\n${out}")
  endif()
endfunction()

set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

foreach(f include/fnlib/fnlib.h bin/fnrun share/man/man1/fnrun.1)
  if(NOT EXISTS ${prefix}/${f})
    message(FATAL_ERROR "the install lacks ${f}")
  endif()
endforeach()

# find_package(fnlib)
run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/examples/cmake -B ${WORK_DIR}/cmake -G Ninja
    -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_CXX_COMPILER=${CXX}
    "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${LINK_FLAGS}")
run(${CMAKE_COMMAND} --build ${WORK_DIR}/cmake)
run(${WORK_DIR}/cmake/doccodes)

# pkg-config, from a copy of the folder so the source tree stays clean.
file(GLOB pc_file ${prefix}/lib*/pkgconfig/fnlib.pc ${prefix}/lib/*/pkgconfig/fnlib.pc)
if(NOT pc_file)
  message(FATAL_ERROR "the install lacks fnlib.pc")
endif()
get_filename_component(pc_dir ${pc_file} DIRECTORY)
file(COPY ${SOURCE_DIR}/examples/pkgconfig/ DESTINATION ${WORK_DIR}/pkgconfig)
run(${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${pc_dir} make -C ${WORK_DIR}/pkgconfig CXX=${CXX}
    "CXXFLAGS=${CXX_FLAGS}" "LDFLAGS=${LINK_FLAGS}")
run(${WORK_DIR}/pkgconfig/screenfields)
file(REMOVE_RECURSE ${WORK_DIR})
