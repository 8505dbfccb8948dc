# SPDX-License-Identifier: MIT
# The subsystem's class, rows and sources, read by the host build and by
# FNRUN.COM's (see program/subsystems.cmake). A new file of the folder is
# named here.
fn_subsystem(fn_window WindowMover windows window/window_routines.h window_mover.cpp window_scroll.cpp)
