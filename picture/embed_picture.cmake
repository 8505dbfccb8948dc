# SPDX-License-Identifier: MIT
# Turns the title picture into a C++ array definition.
#   cmake -DINPUT=title.pic -DOUTPUT=title_picture.cpp -P embed_picture.cmake
# Fails unless the file holds exactly the 16384 bytes of mode-4 video memory.
file(SIZE "${INPUT}" size)
if(NOT size EQUAL 16384)
  message(FATAL_ERROR "${INPUT} is ${size} bytes; the title picture must be exactly 16384 bytes "
                      "(rebuild it with make_picture)")
endif()
file(READ "${INPUT}" hex HEX)
string(REGEX REPLACE "(................................)" "\\1\n" hex "${hex}")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE "${OUTPUT}.tmp"
     "// Generated from title.pic; do not edit.\n"
     "#include \"picture/title_picture.h\"\n\n"
     "namespace fn {\n\nconst unsigned char kTitlePicture[kTitlePictureSize] = {\n${bytes}};\n\n}  // namespace fn\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
