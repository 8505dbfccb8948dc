# SPDX-License-Identifier: MIT
# The Windows release, included by cmake/windows.cmake: fnlib's version
# resource and manifest in fnrun.exe and fnlib.dll, the ZIP's top folder
# (README.txt, LICENSE.txt, the third-party notices) and the MSI made with
# msitools' wixl.
enable_language(RC)

if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(i.86|x86)$")
  set(FNLIB_WINDOWS_ARCH x86)
  set(FNLIB_WINDOWS_MANIFEST_ARCH x86)
else()
  set(FNLIB_WINDOWS_ARCH x64)
  set(FNLIB_WINDOWS_MANIFEST_ARCH amd64)
endif()
set(CPACK_SYSTEM_NAME windows-${FNLIB_WINDOWS_ARCH})

file(READ ${PROJECT_SOURCE_DIR}/LICENSE fnlib_windows_licence)
string(REGEX MATCH "Copyright \\(c\\) [^\n]+" fnlib_windows_copyright "${fnlib_windows_licence}")

# fn_windows_resource(TARGET FILE TYPE DESCRIPTION): the version resource
# and the manifest of one binary, made from the templates in this folder.
function(fn_windows_resource target file type description)
  set(FNLIB_RC_FILE ${file})
  get_filename_component(FNLIB_RC_NAME ${file} NAME_WE)
  set(FNLIB_RC_DESCRIPTION "${description}")
  set(FNLIB_RC_COMPANY "the fnlib authors")
  set(FNLIB_RC_COPYRIGHT "${fnlib_windows_copyright}")
  set(FNLIB_RC_COMMENTS "MIT licence; see LICENSE.txt")
  set(FNLIB_RC_ARCH ${FNLIB_WINDOWS_MANIFEST_ARCH})
  if(type STREQUAL "DLL")
    set(FNLIB_RC_TYPE VFT_DLL)
    set(FNLIB_RC_MANIFEST_ID 2)
  else()
    set(FNLIB_RC_TYPE VFT_APP)
    set(FNLIB_RC_MANIFEST_ID 1)
  endif()
  set(dir ${PROJECT_BINARY_DIR}/windows-resources)
  set(FNLIB_RC_MANIFEST ${dir}/${FNLIB_RC_NAME}.manifest)
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/fnlib.manifest.in ${FNLIB_RC_MANIFEST} @ONLY)
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/version.rc.in ${dir}/${FNLIB_RC_NAME}.rc @ONLY)
  target_sources(${target} PRIVATE ${dir}/${FNLIB_RC_NAME}.rc)
  set_source_files_properties(${dir}/${FNLIB_RC_NAME}.rc TARGET_DIRECTORY ${target}
    PROPERTIES OBJECT_DEPENDS ${FNLIB_RC_MANIFEST})
endfunction()

# The targets exist once every folder is read: the resources are added then.
function(fn_windows_release_targets)
  fn_windows_resource(fnrun fnrun.exe APP "fnrun: runs fnlib's routines by name")
  fn_windows_resource(fnlib fnlib.dll DLL "fnlib: the routines of a Clipper 5.2 application")
  if(FNLIB_WINDOWS_RUNTIME)
    target_link_options(fnrun PRIVATE -static)  # 32-bit: fnrun.exe still runs alone
  endif()
  if(TARGET msi)
    add_dependencies(msi fnrun fnlib)
    if(TARGET fnharbour)
      add_dependencies(msi fnharbour)
    endif()
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL fn_windows_release_targets)

# The ZIP's top folder: what the release is, its licence with Windows's line
# ends, and the licences of what is linked into the binaries.
set(fnlib_release_dir ${PROJECT_BINARY_DIR}/windows-release)
if(FNLIB_WINDOWS_RUNTIME)
  set(fnlib_dll_readme ", with mingw-w64's run-time DLLs
                              beside it (libgcc_s_dw2-1.dll, libstdc++-6.dll,
                              libwinpthread-1.dll); a C++ program of your own
                              links them too (mingw-w64 g++'s default)")
else()
  set(fnlib_dll_readme " (the C++ run time linked in)")
endif()
set(fnlib_c_readme ": fnlib.h (C++20)")
if(EXISTS ${PROJECT_SOURCE_DIR}/include/fnlib/fnlib_c.h)
  string(APPEND fnlib_c_readme ",
                              fnlib_c.h (C, for any compiler or language)
  lib\\fnlib.lib, lib\\fnlib.def the C interface's import library for MSVC
                              and clang-cl, and its exports")
endif()
file(CONFIGURE OUTPUT ${fnlib_release_dir}/README.txt.lf CONTENT [[
fnlib @PROJECT_VERSION@ for Windows (@FNLIB_WINDOWS_ARCH@)

fnlib is the native routine library of a Clipper 5.2 bookkeeping
application for MS-DOS, rebuilt in C++20. fnrun.exe calls its routines by
name; fnlib.dll is the library for programs of your own.

  bin\fnrun.exe               the routines from the command line; it needs
                              no other DLL than Windows's own
  bin\fnlib.dll               the library@fnlib_dll_readme@
  include\fnlib\              its headers@fnlib_c_readme@
  lib\fnlib.dll.a             the import library for mingw-w64
  lib\cmake\fnlib\            the CMake package: find_package(fnlib) with
                              CMAKE_PREFIX_PATH set to this folder
  lib\pkgconfig\fnlib.pc      the same for pkg-config
  lib\fnlib\harbour\          the Harbour binding, where it was built:
                              hbmk2 app.prg lib\fnlib\harbour\fnlib.hbc
  docs\                       fnrun's manual (fnrun.md), the routines
                              (routines.md), its safety rules (safety.md)
  LICENSE.txt                 fnlib's licence (MIT)
  THIRD-PARTY-NOTICES.txt     the licences of what the binaries link in

Try it in cmd:

  bin\fnrun.exe --version
  bin\fnrun.exe "FNDOC('11')"
  bin\fnrun.exe --keys "x" "GRAPHICS()"
  bin\fnrun.exe view C:\path\to\REPORT.TXT

fnrun.exe --help lists its options; docs\fnrun.md is the manual.
]] @ONLY)
# Windows's own line ends for the text files a user opens with Notepad.
function(fn_windows_text from to)
  file(READ ${from} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${to} "${text}")
endfunction()
fn_windows_text(${fnlib_release_dir}/README.txt.lf ${fnlib_release_dir}/README.txt)
fn_windows_text(${PROJECT_SOURCE_DIR}/LICENSE ${fnlib_release_dir}/LICENSE.txt)
fn_windows_text(${CMAKE_CURRENT_LIST_DIR}/THIRD-PARTY-NOTICES.txt
  ${fnlib_release_dir}/THIRD-PARTY-NOTICES.txt)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_LIST_DIR}/THIRD-PARTY-NOTICES.txt)
# 32-bit: mingw-w64's run-time DLLs beside fnlib.dll (cmake/windows.cmake).
if(FNLIB_WINDOWS_RUNTIME)
  install(FILES ${FNLIB_WINDOWS_RUNTIME} DESTINATION bin COMPONENT lib)
endif()
install(FILES ${fnlib_release_dir}/README.txt ${fnlib_release_dir}/LICENSE.txt
  ${fnlib_release_dir}/THIRD-PARTY-NOTICES.txt DESTINATION . COMPONENT lib)

# The MSI: the ZIP's files under Program Files\fnlib, made by wixl
# (cmake --build --preset windows --target msi).
find_program(FNLIB_WIXL wixl)
if(FNLIB_WIXL)
  set(FNLIB_MSI ${PROJECT_BINARY_DIR}/fnlib-${PROJECT_VERSION}-windows-${FNLIB_WINDOWS_ARCH}.msi)
  add_custom_target(msi
    COMMAND ${CMAKE_CPACK_COMMAND} -G ZIP
    COMMAND ${CMAKE_COMMAND} -DZIP=${PROJECT_BINARY_DIR}/fnlib-${PROJECT_VERSION}-${CPACK_SYSTEM_NAME}.zip
      -DWIXL=${FNLIB_WIXL}
      -DVERSION=${PROJECT_VERSION} -DARCH=${FNLIB_WINDOWS_ARCH} -DOUTPUT=${FNLIB_MSI}
      -P ${CMAKE_CURRENT_LIST_DIR}/make_msi.cmake
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
    COMMENT "wixl: ${FNLIB_MSI}"
    VERBATIM)
endif()

if(FNLIB_TESTS)
  # Reads a binary's version resource and manifest as Windows does.
  add_executable(resource_check ${CMAKE_CURRENT_LIST_DIR}/tests/resource_check.cpp)
  target_link_libraries(resource_check PRIVATE version)
  target_link_options(resource_check PRIVATE -static)  # run by the tests' scripts, alone
  set(fnlib_unzipped ${PROJECT_BINARY_DIR}/zip_test)
  add_test(NAME InstalledLibrary.WindowsZip
    COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${PROJECT_BINARY_DIR} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
      -DSYSTEM_NAME=${CPACK_SYSTEM_NAME}
      -DVERSION=${PROJECT_VERSION} -DHARBOUR=$<TARGET_EXISTS:fnharbour> -DWORK_DIR=${fnlib_unzipped}
      "-DRUNTIME=${FNLIB_WINDOWS_RUNTIME}"
      -DWINE_RUN=${PROJECT_SOURCE_DIR}/cmake/wine-run -DWINEPREFIX=${FNLIB_WINEPREFIX}
      -DRESOURCE_CHECK=$<TARGET_FILE:resource_check>
      -P ${PROJECT_SOURCE_DIR}/cmake/check_zip.cmake)
  set_tests_properties(InstalledLibrary.WindowsZip PROPERTIES
    FIXTURES_REQUIRED wine_prefix FIXTURES_SETUP windows_zip RESOURCE_LOCK cpack)
  set(fnlib_package ${fnlib_unzipped}/fnlib-${PROJECT_VERSION}-${CPACK_SYSTEM_NAME})
  add_test(NAME InstalledLibrary.WindowsExampleBuildsAgainstTheZip
    COMMAND ${CMAKE_COMMAND} -DPACKAGE=${fnlib_package} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
      -DWORK_DIR=${PROJECT_BINARY_DIR}/example_test -DTOOLCHAIN=${CMAKE_TOOLCHAIN_FILE}
      -DSTATIC=$<IF:$<BOOL:${FNLIB_WINDOWS_RUNTIME}>,OFF,ON>
      -DWINE_RUN=${PROJECT_SOURCE_DIR}/cmake/wine-run -DWINEPREFIX=${FNLIB_WINEPREFIX}
      -P ${PROJECT_SOURCE_DIR}/cmake/check_windows_example.cmake)
  set_tests_properties(InstalledLibrary.WindowsExampleBuildsAgainstTheZip PROPERTIES
    FIXTURES_REQUIRED "wine_prefix;windows_zip")

  # docs/windows.md's examples of running fnrun.exe.
  add_test(NAME Docs.WindowsExamplesRun
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DFNRUN=$<TARGET_FILE:fnrun>
      -DWORK_DIR=${PROJECT_BINARY_DIR}/docs_examples -DWINE_RUN=${PROJECT_SOURCE_DIR}/cmake/wine-run
      -DWINEPREFIX=${FNLIB_WINEPREFIX} -P ${CMAKE_CURRENT_LIST_DIR}/tests/check_docs_examples.cmake)
  set_tests_properties(Docs.WindowsExamplesRun PROPERTIES FIXTURES_REQUIRED wine_prefix)

  # The MSI installed and removed with msiexec /qn under Wine.
  if(FNLIB_WIXL)
    add_test(NAME InstalledLibrary.WindowsMsiInstallsAndRemoves
      COMMAND ${CMAKE_COMMAND} -DZIP=${PROJECT_BINARY_DIR}/fnlib-${PROJECT_VERSION}-${CPACK_SYSTEM_NAME}.zip
        -DWIXL=${FNLIB_WIXL} -DVERSION=${PROJECT_VERSION} -DARCH=${FNLIB_WINDOWS_ARCH} -DOUTPUT=${FNLIB_MSI}
        -DZIP_DIR=${fnlib_package} -DWINE_RUN=${PROJECT_SOURCE_DIR}/cmake/wine-run
        -DWINEPREFIX=${PROJECT_BINARY_DIR}/wineprefix-msi
        -P ${CMAKE_CURRENT_LIST_DIR}/tests/check_msi.cmake)
    set_tests_properties(InstalledLibrary.WindowsMsiInstallsAndRemoves PROPERTIES
      FIXTURES_REQUIRED windows_zip TIMEOUT 600)
  else()
    add_test(NAME InstalledLibrary.WindowsMsiSkipped
      COMMAND ${CMAKE_COMMAND} -E echo "MSI test skipped: no wixl (scripts/setup msi installs it)")
    set_tests_properties(InstalledLibrary.WindowsMsiSkipped PROPERTIES SKIP_REGULAR_EXPRESSION "MSI test skipped")
  endif()
endif()
