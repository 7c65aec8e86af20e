// host/window/window_main.h: keyzone as a function, so that tests can build the same window
// frontend around a program of their own.
#pragma once
#include "platform/program.h"

// Runs program on the emulated PC in an SDL2 window; returns the exit status.
int WindowMain(int argc, char** argv, const Program& program);
