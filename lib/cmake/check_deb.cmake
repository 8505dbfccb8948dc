# SPDX-License-Identifier: MIT
# Makes the Debian packages of the tree in a build of their own (the
# package preset, in WORK_DIR/build, kept between runs so that a run
# rebuilds only what changed), checks what each package holds, runs fnrun
# and a program built against the packages from a throwaway root, and runs
# lintian on them: any lintian error fails.
#   cmake -DSOURCE_DIR=... -DWORK_DIR=... -DCXX=... [-DHARBOUR_ROOT=...] -P check_deb.cmake
include(${CMAKE_CURRENT_LIST_DIR}/script_helpers.cmake)

find_program(LINTIAN lintian)
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
if(NOT LINTIAN OR NOT DPKG_SHLIBDEPS)
  message("Debian packages not checked: lintian or dpkg-dev is not installed "
          "(scripts/setup package installs them)")
  return()
endif()

set(build ${WORK_DIR}/build)
set(packages ${WORK_DIR}/packages)
set(harbour "")
if(HARBOUR_ROOT)
  set(harbour -DHARBOUR_ROOT=${HARBOUR_ROOT})
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${build} --preset package
  -DCMAKE_CXX_COMPILER=${CXX} ${harbour}
  WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "configuring the package build failed:\n${out}")
endif()
run(${CMAKE_COMMAND} --build ${build} --parallel 4)
file(REMOVE_RECURSE ${packages})
run(cpack -G DEB --config ${build}/CPackConfig.cmake -B ${packages})
file(GLOB debs ${packages}/*.deb)
file(GLOB ddebs ${packages}/*.ddeb)

# What each package must hold, and its control files.
execute_process(COMMAND dpkg-architecture -qDEB_HOST_MULTIARCH OUTPUT_VARIABLE triplet
  OUTPUT_STRIP_TRAILING_WHITESPACE)
set(libdir ./usr/lib/${triplet})
# The library's file is named for the project's version; its SONAME for the
# major number alone.
file(STRINGS ${SOURCE_DIR}/CMakeLists.txt project_line REGEX "^project\\(fnlib VERSION ")
string(REGEX MATCH "[0-9]+\\.[0-9]+\\.[0-9]+" version "${project_line}")
set(want_libfnlib1 ${libdir}/libfnlib.so.${version} "${libdir}/libfnlib.so.1 -> libfnlib.so.${version}")
set(want_libfnlib-dev ./usr/include/fnlib/fnlib.h ./usr/include/fnlib/version.h
    ./usr/include/fnlib/export.h ./usr/include/fnlib/fnlib_c.h
    "${libdir}/libfnlib.so -> libfnlib.so.1" ${libdir}/cmake/fnlib/fnlibConfig.cmake
    ${libdir}/pkgconfig/fnlib.pc)
set(want_fnrun ./usr/bin/fnrun ./usr/share/man/man1/fnrun.1.gz)
foreach(name libfnlib1 libfnlib-dev fnrun)
  file(GLOB deb ${packages}/${name}_*.deb)
  if(NOT deb)
    message(FATAL_ERROR "no package ${name} among: ${debs}")
  endif()
  run(dpkg-deb --contents ${deb})
  expect(${name} "${out}" ${want_${name}} ./usr/share/doc/${name}/copyright
    ./usr/share/doc/${name}/changelog.gz ./usr/share/doc/${name}/changelog.Debian.gz)
  file(GLOB dbgsym ${packages}/${name}-dbgsym_*.ddeb)
  if(name STREQUAL "libfnlib-dev")
    run(dpkg-deb --field ${deb} Depends)
    expect("libfnlib-dev's Depends" "${out}" "libfnlib1 (= ")
  elseif(NOT dbgsym)
    message(FATAL_ERROR "${name}'s debug symbols are in no -dbgsym package: ${ddebs}")
  endif()
endforeach()

# The library: its SONAME in shlibs, dpkg's ldconfig trigger and no script.
file(GLOB lib ${packages}/libfnlib1_*.deb)
set(control ${WORK_DIR}/control)
file(REMOVE_RECURSE ${control})
run(dpkg-deb --control ${lib} ${control})
file(READ ${control}/shlibs shlibs)
file(READ ${control}/triggers triggers)
expect("libfnlib1's shlibs" "${shlibs}" "libfnlib 1 libfnlib1 (>= ")
expect("libfnlib1's triggers" "${triggers}" "activate-noawait ldconfig")
if(EXISTS ${control}/postinst OR EXISTS ${control}/postrm)
  message(FATAL_ERROR "libfnlib1 has a maintainer script")
endif()
# fnrun takes the system's shared libraries.
file(GLOB fnrun ${packages}/fnrun_*.deb)
run(dpkg-deb --field ${fnrun} Depends)
expect("fnrun's Depends" "${out}" libncursesw6 libpng16-16)

# fnlib-harbour: what its fnlib.hbc links in Depends, its archive without
# debug information, and the archive as built in its -dbgsym.
if(HARBOUR_ROOT)
  file(GLOB harbour_deb ${packages}/fnlib-harbour_*.deb)
  file(GLOB harbour_dbgsym ${packages}/fnlib-harbour-dbgsym_*.ddeb)
  if(NOT harbour_deb OR NOT harbour_dbgsym)
    message(FATAL_ERROR "Harbour is at ${HARBOUR_ROOT} but fnlib-harbour or its -dbgsym is missing: "
      "${debs} ${ddebs}")
  endif()
  run(dpkg-deb --field ${harbour_deb} Depends)
  expect("fnlib-harbour's Depends" "${out}" "libstdc++-" "libasound2-dev")
  set(unpacked ${WORK_DIR}/harbour_unpacked)
  file(REMOVE_RECURSE ${unpacked})
  run(dpkg-deb --extract ${harbour_deb} ${unpacked})
  run(dpkg-deb --extract ${harbour_dbgsym} ${unpacked}/dbgsym)
  set(archive ${libdir}/fnlib/harbour/libfnharbour.a)
  run(readelf --section-headers ${unpacked}/${archive})
  if(out MATCHES "\\.debug_")
    message(FATAL_ERROR "fnlib-harbour's libfnharbour.a holds debug information")
  endif()
  run(readelf --section-headers ${unpacked}/dbgsym/usr/lib/debug/${archive}/binding.cpp.o.debug)
  expect("fnlib-harbour-dbgsym's binding.cpp.o.debug" "${out}" ".debug_info")
  file(REMOVE_RECURSE ${unpacked})
endif()
# fnrun plays its tones through ALSA when libasound2 is there.
run(dpkg-deb --field ${fnrun} Recommends)
expect("fnrun's Recommends" "${out}" libasound2)
# The man page's SEE ALSO pages are in fnrun's documents.
run(dpkg-deb --contents ${fnrun})
expect("fnrun" "${out}" ./usr/share/doc/fnrun/fnrun.md ./usr/share/doc/fnrun/safety.md
  ./usr/share/doc/fnrun/routines.md)
# fnlib.pc: plain paths, which pkg-config drops as the system's own.
file(GLOB dev ${packages}/libfnlib-dev_*.deb)
set(unpacked ${WORK_DIR}/dev_unpacked)
file(REMOVE_RECURSE ${unpacked})
run(dpkg-deb --extract ${dev} ${unpacked})
file(READ ${unpacked}/${libdir}/pkgconfig/fnlib.pc pc)
expect("fnlib.pc" "${pc}" "prefix=/usr\n" "libdir=\${prefix}/lib/${triplet}\n"
  "includedir=\${prefix}/include\n")
run(${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${unpacked}/${libdir}/pkgconfig
  pkg-config --cflags --libs fnlib)
string(STRIP "${out}" out)
if(NOT out STREQUAL "-lfnlib")
  message(FATAL_ERROR "pkg-config --cflags --libs fnlib of the package gives: ${out}")
endif()
file(REMOVE_RECURSE ${unpacked})

# Unpacked into a throwaway root: fnrun answers, and a program finds the
# library through the CMake package there.
set(root ${WORK_DIR}/root)
file(REMOVE_RECURSE ${root})
foreach(deb IN LISTS debs)
  run(dpkg-deb --extract ${deb} ${root})
endforeach()
run(${root}/usr/bin/fnrun --headless "FNDOC(\"11\")")
expect("fnrun's answer" "${out}" "\"CR\"")
run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/examples/cmake -B ${WORK_DIR}/example -G Ninja
  -DCMAKE_PREFIX_PATH=${root}/usr -DCMAKE_CXX_COMPILER=${CXX})
run(${CMAKE_COMMAND} --build ${WORK_DIR}/example)
run(${WORK_DIR}/example/doccodes)
expect("the example's output" "${out}" "every answer the table's")

# lintian, as Debian's archive would run it, on every package made.
execute_process(COMMAND ${LINTIAN} -i -E --pedantic --fail-on error ${debs} ${ddebs}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
string(REGEX MATCHALL "(^|\n)E: [^\n]*" errors "${out}")
if(NOT rc EQUAL 0 OR errors)
  message(FATAL_ERROR "lintian finds errors in the packages:\n${out}")
endif()
list(JOIN debs "\n" made)
message("packages made, lintian without an error:\n${made}\n${out}")
file(REMOVE_RECURSE ${root} ${control} ${WORK_DIR}/example)
