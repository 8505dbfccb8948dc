# SPDX-License-Identifier: MIT
# The statement language's sources, read by this folder's CMakeLists.txt and
# by FNRUN.COM's build (realmode/): the values' numbers and printer, and the
# reader. A new file of the folder is named here.
set(FN_VALUES_SOURCES ${CMAKE_CURRENT_LIST_DIR}/number.cpp ${CMAKE_CURRENT_LIST_DIR}/printer.cpp)
set(FN_STATEMENT_SOURCES ${CMAKE_CURRENT_LIST_DIR}/reader.cpp)
