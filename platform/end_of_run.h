// platform/end_of_run.h: the run-time library's two ends that are not DOS's end of
// program: a run-time error (the PC learns that the number is one, so that what it reports
// afterwards can tell it from an exit code) and a fault, something no PC would let pass,
// found on the program's side of the door. Neither returns. Each PC's build brings its
// own: the emulated PC ends the run it is doing, a real one prints the line through DOS
// and ends the program.
#pragma once
#include <cstdint>

[[noreturn]] void EndWithRunTimeError(uint8_t number, const char* message);
[[noreturn]] void PlatformFault(const char* what);
