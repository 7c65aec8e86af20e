// host/sim_main.h: keyzone-sim as a function, so that tests can build the same runner
// around a program of their own.
#pragma once
#include <functional>

// Runs program on the emulated PC under the options in argv; returns the exit status.
int SimMain(int argc, char** argv, const std::function<void()>& program);
