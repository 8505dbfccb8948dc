# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# The MSI of a Windows build: every file of its ZIP, unpacked, under
# Program Files\fnlib (the same layout, the same bytes), made with msitools'
# wixl. Installs per machine; removed as a whole.
#   cmake -DZIP=....zip -DWIXL=... -DVERSION=1.2.3 -DARCH=x64|x86 -DOUTPUT=....msi
#         -P make_msi.cmake
cmake_policy(SET CMP0007 NEW)
set(work ${OUTPUT}.d)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${ZIP} WORKING_DIRECTORY ${work} RESULT_VARIABLE status)
file(GLOB stage LIST_DIRECTORIES true ${work}/*)
list(LENGTH stage count)
if(NOT status EQUAL 0 OR NOT count EQUAL 1)
  message(FATAL_ERROR "cannot unpack ${ZIP} into one folder")
endif()

# Ids a Windows Installer table takes: letters, digits, _ and ., at most 72.
set(fnlib_msi_ids 0)
set(fnlib_msi_components "")
function(fn_msi_id prefix out)
  math(EXPR n "${fnlib_msi_ids} + 1")
  set(fnlib_msi_ids ${n} PARENT_SCOPE)
  set(${out} ${prefix}${n} PARENT_SCOPE)
endfunction()

# One <Directory> for a folder of the stage, a <Component> for each file.
function(fn_msi_directory dir indent out)
  set(xml "")
  file(GLOB entries LIST_DIRECTORIES true ${dir}/*)
  list(SORT entries)
  foreach(entry IN LISTS entries)
    get_filename_component(name ${entry} NAME)
    if(IS_DIRECTORY ${entry})
      fn_msi_id(dir id)
      set(inner "")
      fn_msi_directory(${entry} "${indent}  " inner)
      string(APPEND xml "${indent}<Directory Id=\"${id}\" Name=\"${name}\">\n${inner}${indent}</Directory>\n")
    else()
      fn_msi_id(file id)
      file(RELATIVE_PATH source ${stage} ${entry})  # wixl takes sources relative to where it runs
      list(APPEND fnlib_msi_components c${id})
      string(APPEND xml "${indent}<Component Id=\"c${id}\" Guid=\"*\"${win64}>"
        "<File Id=\"${id}\" Name=\"${name}\" Source=\"${source}\" KeyPath=\"yes\"/></Component>\n")
    endif()
  endforeach()
  set(fnlib_msi_ids ${fnlib_msi_ids} PARENT_SCOPE)
  set(fnlib_msi_components ${fnlib_msi_components} PARENT_SCOPE)
  set(${out} "${xml}" PARENT_SCOPE)
endfunction()
if(ARCH STREQUAL "x64")
  set(win64 " Win64=\"yes\"")
else()
  set(win64 "")
endif()
fn_msi_directory(${stage} "          " files)
set(refs "")
foreach(c IN LISTS fnlib_msi_components)
  string(APPEND refs "      <ComponentRef Id=\"${c}\"/>\n")
endforeach()

if(ARCH STREQUAL "x64")
  set(program_files ProgramFiles64Folder)
  set(wixl_arch x64)
  # One upgrade code per architecture: both may be installed side by side.
  set(upgrade_code 7C1B3E52-5F0A-4C8E-9D21-3A6E4B5F0A64)
else()
  set(program_files ProgramFilesFolder)
  set(wixl_arch x86)
  set(upgrade_code 7C1B3E52-5F0A-4C8E-9D21-3A6E4B5F0A32)
endif()
file(READ ${CMAKE_CURRENT_LIST_DIR}/../../LICENSE licence)
string(REGEX MATCH "Copyright \\(c\\) [0-9]+ ([^\n]+)" ignored "${licence}")
set(manufacturer ${CMAKE_MATCH_1})
file(WRITE ${work}/fnlib.wxs "<?xml version=\"1.0\" encoding=\"utf-8\"?>
<Wix xmlns=\"http://schemas.microsoft.com/wix/2006/wi\">
  <Product Id=\"*\" Name=\"fnlib ${VERSION} (${ARCH})\" Language=\"1033\" Version=\"${VERSION}\"
           Manufacturer=\"${manufacturer}\" UpgradeCode=\"${upgrade_code}\">
    <Package InstallerVersion=\"500\" Compressed=\"yes\" InstallScope=\"perMachine\"
             Description=\"fnlib ${VERSION}: fnrun.exe, fnlib.dll and what building against it needs\"
             Comments=\"MIT licence\"/>
    <MajorUpgrade DowngradeErrorMessage=\"A later fnlib is already installed.\"/>
    <Media Id=\"1\" Cabinet=\"fnlib.cab\" EmbedCab=\"yes\"/>
    <Directory Id=\"TARGETDIR\" Name=\"SourceDir\">
      <Directory Id=\"${program_files}\">
        <Directory Id=\"INSTALLDIR\" Name=\"fnlib\">
${files}        </Directory>
      </Directory>
    </Directory>
    <Feature Id=\"Complete\" Level=\"1\">
${refs}    </Feature>
  </Product>
</Wix>
")
execute_process(COMMAND ${WIXL} -a ${wixl_arch} -o ${OUTPUT} ${work}/fnlib.wxs WORKING_DIRECTORY ${stage}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "wixl failed:\n${out}")
endif()
file(REMOVE_RECURSE ${work})
message(STATUS "${OUTPUT}")
