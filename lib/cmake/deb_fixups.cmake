# SPDX-License-Identifier: MIT
# Run by cpack after it has made the packages; brings them to Debian's
# rules where cpack falls short:
# - a package whose triggers file activates ldconfig loses the postinst and
#   postrm that cpack writes only to call ldconfig: dpkg's trigger does it;
# - a debug-symbol package (.ddeb) gets its md5sums with the paths inside
#   the package (cpack writes the build's), its symbol files without the
#   execute bit, the source field and its documents as a link to those of
#   the package it serves, as Debian's own debug-symbol packages have.
# Each package changed is unpacked and packed again with dpkg-deb.

function(fnlib_run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_QUIET)
  if(NOT rc EQUAL 0)
    list(JOIN ARGN " " line)
    message(FATAL_ERROR "failed: ${line}")
  endif()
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
    set(changed ON)
  endif()

  if(changed)
    fnlib_run(dpkg-deb --root-owner-group --build ${dir} ${package})
  endif()
  file(REMOVE_RECURSE ${dir})
endforeach()
