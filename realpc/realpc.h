// realpc/realpc.h: what the real PC's pieces share: the segments start.S found, the DOS
// calls they make themselves, and the end of the program.
#pragma once
#include <cstdint>

#include "platform/far_ptr.h"

extern "C" {
// The data segment (DS = ES = SS), set by start.S.
extern uint16_t RealDataSegment;
// The program's PSP, from DS at entry.
extern uint16_t RealPspSegment;
}

// The code segment, as CS holds it now.
uint16_t CodeSegment();

// Writes length bytes of text to DOS's standard output (handle 1), as many as DOS takes.
void WriteStandardOutput(const char* text, uint16_t length);

// DOS's end of program (Intr gives the vectors back on its way).
[[noreturn]] void EndProgram(uint8_t exitCode);
