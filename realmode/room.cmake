# SPDX-License-Identifier: MIT
# Prints how much room FNRUN.COM's two segments have left, from the link
# map: cmake -DMAP=FNRUN.map -P room.cmake. The link itself fails when a
# segment leaves less than its margin (com.ld).
file(READ ${MAP} map)
foreach(symbol __code_end __bss_end __code_margin __stack_room __data_margin)
  if(NOT map MATCHES "0x0*([0-9a-f]+) +${symbol} = ")
    message(FATAL_ERROR "room.cmake: ${symbol} is not in ${MAP}")
  endif()
  math(EXPR ${symbol} "0x${CMAKE_MATCH_1}")
endforeach()
math(EXPR code_used "${__code_end} - 256")
math(EXPR data_used "${__bss_end} - 16")
math(EXPR code_left "65536 - ${__code_end}")
math(EXPR data_left "65536 - ${__bss_end} - ${__stack_room}")
math(EXPR code_spare "${code_left} - ${__code_margin}")
math(EXPR data_spare "${data_left} - ${__data_margin}")
message(STATUS "FNRUN.COM: code ${code_used} bytes, ${code_left} left (${code_spare} above the margin); "
               "data ${data_used} bytes and a stack of ${__stack_room}, ${data_left} left "
               "(${data_spare} above the margin)")
