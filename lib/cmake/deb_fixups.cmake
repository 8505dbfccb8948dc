# SPDX-License-Identifier: MIT
# Run by cpack after it has made the packages; brings them to Debian's
# rules where cpack falls short:
# - a package whose triggers file activates ldconfig loses the postinst and
#   postrm that cpack writes only to call ldconfig: dpkg's trigger does it;
# - a debug-symbol package (.ddeb) gets its md5sums with the paths inside
#   the package (cpack writes the build's), its symbol files without the
#   execute bit, the source field and its documents as a link to those of
#   the package it serves, as Debian's own debug-symbol packages have.
# - a static archive loses its debug information (strip --strip-debug, as
#   Debian strips static libraries), and a -dbgsym package beside it holds
#   each member's debug information, /usr/lib/debug/PATH/MEMBER.debug
#   (objcopy --only-keep-debug), for a debugger's add-symbol-file;
# Each package changed is unpacked and packed again with dpkg-deb.

function(fnlib_run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_QUIET)
  if(NOT rc EQUAL 0)
    list(JOIN ARGN " " line)
    message(FATAL_ERROR "failed: ${line}")
  endif()
endfunction()

# The md5sums of a package tree, its DEBIAN folder left out.
function(fnlib_md5sums dir)
  file(GLOB_RECURSE files RELATIVE ${dir} LIST_DIRECTORIES false ${dir}/*)
  list(FILTER files EXCLUDE REGEX "^DEBIAN/")
  list(SORT files)
  set(md5sums "")
  foreach(f IN LISTS files)
    if(NOT IS_SYMLINK ${dir}/${f})
      file(MD5 ${dir}/${f} sum)
      string(APPEND md5sums "${sum}  ${f}\n")
    endif()
  endforeach()
  file(WRITE ${dir}/DEBIAN/md5sums "${md5sums}")
endfunction()

# The Installed-Size of a package tree, in KiB as dpkg counts it.
function(fnlib_installed_size dir)
  execute_process(COMMAND du -sk --exclude=DEBIAN ${dir} OUTPUT_VARIABLE du)
  string(REGEX MATCH "^[0-9]+" kib "${du}")
  file(READ ${dir}/DEBIAN/control control)
  string(REGEX REPLACE "Installed-Size: [0-9]+" "Installed-Size: ${kib}" control "${control}")
  file(WRITE ${dir}/DEBIAN/control "${control}")
endfunction()

# A package's static archives stripped of their debug information, the
# archives as built in PACKAGE-dbgsym beside it.
function(fnlib_archive_dbgsym package dir archives)
  execute_process(COMMAND dpkg-deb --field ${package} Package Version Architecture Maintainer
    OUTPUT_VARIABLE fields)
  string(REGEX MATCH "Package: ([^\n]+)" _ "${fields}")
  set(name ${CMAKE_MATCH_1})
  string(REGEX MATCH "Version: ([^\n]+)" _ "${fields}")
  set(version ${CMAKE_MATCH_1})
  string(REGEX MATCH "Architecture: ([^\n]+)" _ "${fields}")
  set(arch ${CMAKE_MATCH_1})
  string(REGEX MATCH "Maintainer: ([^\n]+)" _ "${fields}")
  set(maintainer ${CMAKE_MATCH_1})
  set(dbg ${package}.dbgsym.tree)
  file(REMOVE_RECURSE ${dbg})
  foreach(a IN LISTS archives)
    set(members ${dbg}/usr/lib/debug/${a})
    file(MAKE_DIRECTORY ${members})
    execute_process(COMMAND ${CPACK_FNLIB_AR} t ${dir}/${a} OUTPUT_VARIABLE names)
    string(REPLACE "\n" ";" names "${names}")
    list(REMOVE_ITEM names "")
    set(unique ${names})
    list(REMOVE_DUPLICATES unique)
    if(NOT names STREQUAL unique)
      message(FATAL_ERROR "${a} holds two members of one name: their debug files would clash")
    endif()
    fnlib_run(${CMAKE_COMMAND} -E chdir ${members} ${CPACK_FNLIB_AR} x ${dir}/${a})
    foreach(m IN LISTS names)
      fnlib_run(${CPACK_FNLIB_OBJCOPY} --only-keep-debug ${members}/${m} ${members}/${m}.debug)
      file(REMOVE ${members}/${m})
      file(CHMOD ${members}/${m}.debug PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    endforeach()
    fnlib_run(${CPACK_FNLIB_STRIP} --strip-debug --remove-section=.comment --remove-section=.note
      --enable-deterministic-archives ${dir}/${a})
  endforeach()
  fnlib_md5sums(${dir})
  fnlib_installed_size(${dir})
  file(MAKE_DIRECTORY ${dbg}/usr/share/doc ${dbg}/DEBIAN)
  file(CREATE_LINK ${name} ${dbg}/usr/share/doc/${name}-dbgsym SYMBOLIC)
  file(WRITE ${dbg}/DEBIAN/control "Package: ${name}-dbgsym
Source: ${CPACK_DEBIAN_PACKAGE_SOURCE}
Version: ${version}
Architecture: ${arch}
Maintainer: ${maintainer}
Installed-Size: 0
Depends: ${name} (= ${version})
Section: debug
Priority: optional
Auto-Built-Package: debug-symbols
Package-Type: ddeb
Description: debug symbols for ${name}
")
  fnlib_md5sums(${dbg})
  fnlib_installed_size(${dbg})
  # cpack copies only the packages it made to the output folder: this one
  # is written there.
  get_filename_component(stem ${package} NAME_WLE)
  string(REPLACE "${name}_" "${name}-dbgsym_" stem "${stem}")
  fnlib_run(dpkg-deb --root-owner-group --build ${dbg} ${CPACK_PACKAGE_DIRECTORY}/${stem}.ddeb)
  file(REMOVE_RECURSE ${dbg})
endfunction()

foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "\\.d?deb$")
    continue()
  endif()
  set(dir ${package}.tree)
  file(REMOVE_RECURSE ${dir})
  fnlib_run(dpkg-deb --raw-extract ${package} ${dir})
  set(changed OFF)

  if(EXISTS ${dir}/DEBIAN/triggers)
    file(READ ${dir}/DEBIAN/triggers triggers)
    if(triggers MATCHES "activate-noawait ldconfig")
      foreach(script postinst postrm)
        if(EXISTS ${dir}/DEBIAN/${script})
          file(STRINGS ${dir}/DEBIAN/${script} lines)
          list(FILTER lines EXCLUDE REGEX "^(#!/bin/sh|set -e|if \\[ .*|fi|[ \t]*ldconfig|[ \t]*)$")
          if(NOT lines)
            file(REMOVE ${dir}/DEBIAN/${script})
            set(changed ON)
          endif()
        endif()
      endforeach()
    endif()
  endif()

  if(package MATCHES "\\.deb$")
    file(GLOB_RECURSE archives RELATIVE ${dir} ${dir}/usr/lib/*.a)
    if(archives)
      fnlib_archive_dbgsym(${package} ${dir} "${archives}")
      set(changed ON)
    endif()
  endif()

  if(package MATCHES "\\.ddeb$")
    execute_process(COMMAND dpkg-deb --field ${package} Package
      OUTPUT_VARIABLE name OUTPUT_STRIP_TRAILING_WHITESPACE)
    execute_process(COMMAND dpkg-deb --field ${package} Depends
      OUTPUT_VARIABLE depends OUTPUT_STRIP_TRAILING_WHITESPACE)
    string(REGEX MATCH "^[^ ,(]+" parent "${depends}")
    file(MAKE_DIRECTORY ${dir}/usr/share/doc)
    file(CREATE_LINK ${parent} ${dir}/usr/share/doc/${name} SYMBOLIC)
    # The source that every package of this build names.
    file(READ ${dir}/DEBIAN/control control)
    if(NOT control MATCHES "\nSource:")
      string(REGEX REPLACE "\n$" "\nSource: ${CPACK_DEBIAN_PACKAGE_SOURCE}\n" control "${control}")
      file(WRITE ${dir}/DEBIAN/control "${control}")
    endif()
    file(GLOB_RECURSE symbols ${dir}/usr/lib/debug/*.debug)
    foreach(f IN LISTS symbols)
      file(CHMOD ${f} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    endforeach()
    fnlib_md5sums(${dir})
    set(changed ON)
  endif()

  if(changed)
    fnlib_run(dpkg-deb --root-owner-group --build ${dir} ${package})
  endif()
  file(REMOVE_RECURSE ${dir})
endforeach()
