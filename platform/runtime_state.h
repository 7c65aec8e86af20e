// platform/runtime_state.h: inside the run-time library: its heap's start and its
// run-time errors.
#pragma once
#include <cstdint>

// Run-time errors of the library's own. A failed DOS call ends with its I/O result instead:
// the DOS error number, or 150 plus the critical-error number of a device fault.
constexpr uint8_t ReadPastEnd = 100, FileNotOpen = 103, HeapOverflow = 203, InvalidPointer = 204;

void StartHeap(uint16_t segment, uint32_t freeBytes);

// The I/O result that a DOS error number stands for.
uint8_t IoResultOf(uint16_t dosError);
// Ends the program at once: the number is the exit code, the message one line.
[[noreturn]] void RunTimeError(uint8_t number);
