# SPDX-License-Identifier: MIT
# Makes the pictures of docs/images with the README's own commands, run as
# written in a scratch folder laid out as a clone (build/default/fnrun, samples/):
#   cmake -DROOT=<source tree> -DFNRUN=<fnrun> -DOUT=<folder> -P pictures.cmake
# The commands are the README's lines that start with build/default/fnrun;
# each picture they make is named after the one in docs/images it stands for.
cmake_minimum_required(VERSION 3.21)
set(made_by_readme "out/shot-001.png=title.png" "viewer.png=viewer.png")

set(scratch ${OUT}/clone)
file(REMOVE_RECURSE ${scratch})
file(MAKE_DIRECTORY ${scratch}/build/default)
file(CREATE_LINK ${FNRUN} ${scratch}/build/default/fnrun SYMBOLIC)
file(COPY ${ROOT}/samples DESTINATION ${scratch})

file(STRINGS ${ROOT}/README.md lines REGEX "^    (mkdir -p [a-z]+ && )?build/default/fnrun ")
if(NOT lines)
  message(FATAL_ERROR "pictures.cmake: the README shows no build/default/fnrun command")
endif()
foreach(line IN LISTS lines)
  string(STRIP "${line}" command)
  string(REGEX REPLACE " +#.*$" "" command "${command}")
  execute_process(COMMAND sh -c "${command}" WORKING_DIRECTORY ${scratch}
                  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "pictures.cmake: the README's `${command}` ended with ${status}: ${err}")
  endif()
endforeach()
foreach(pair IN LISTS made_by_readme)
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 made)
  list(GET pair 1 picture)
  if(NOT EXISTS ${scratch}/${made})
    message(FATAL_ERROR "pictures.cmake: the README's commands made no ${made} (for docs/images/${picture})")
  endif()
  file(COPY_FILE ${scratch}/${made} ${OUT}/${picture})
endforeach()
