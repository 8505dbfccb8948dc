# SPDX-License-Identifier: MIT
# The host PC's sources, read by every build of it: those every host
# builds, then each host's own. A file built for one host only is named for
# it (x_posix.cpp, x_windows.cpp) beside the x.h that both share; the build
# takes the list of the host it is for. A new file is named here.
set(FN_HOST_SOURCES
  audio.cpp colours.cpp compose.cpp host_pc.cpp keyboard.cpp speaker.cpp temp_spool.cpp
  term_writer.cpp wav.cpp)
set(FN_HOST_POSIX_SOURCES
  audio_posix.cpp console_posix.cpp file_limit_posix.cpp temp_spool_posix.cpp terminfo_posix.cpp)
set(FN_HOST_WINDOWS_SOURCES
  audio_windows.cpp console_keys_windows.cpp console_windows.cpp file_limit_windows.cpp
  temp_spool_windows.cpp)

# The tests, likewise.
set(FN_HOST_TEST_SOURCES
  tests/audio_test.cpp tests/compose_test.cpp tests/keyboard_test.cpp tests/term_writer_test.cpp
  tests/wav_test.cpp)
set(FN_HOST_POSIX_TEST_SOURCES
  tests/audio_posix_test.cpp tests/console_posix_test.cpp tests/host_pc_test.cpp)
set(FN_HOST_WINDOWS_TEST_SOURCES tests/console_keys_windows_test.cpp)
