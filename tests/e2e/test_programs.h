// tests/e2e/test_programs.h: small programs written against the platform API alone, for
// running the frontends end to end before (and beside) the real program.
#pragma once
#include "platform/program.h"

// Both programs' module-level variables back to zero.
void ClearTestProgramState();

// Mode 13h, its own keyboard routine on vector 9, one pass per frame. The routine logs
// every byte with the frame it came in and paints it into row 1 at once; each frame the
// program paints pixel (frame, 0) in colour 1 and lists the log on the text screen
// behind the picture (B800h), "BB@FFFF" per byte from row 3 on. Then the make codes that
// came act, at the start of the next frame the program sees:
//   01 Esc: vector 9 back, exit with the number of bytes logged
//   14 T: text mode 3 with a fixed test screen      20 D: DAC register 2 := (0, 63, 0)
//   32 M: pixel mask FEh                             13 R: a run-time error (close of a closed file)
//   23 H: hlt with interrupts off (a platform fault)
void ScriptedTestProgram();

// Text mode, "FLAGS xx" (0040:0017 at start) in row 0, its own keyboard routine that only
// takes the bytes; ends with exit code 0 once Escape is released (81h), vector 9 back.
void KeyEchoProgram();

inline Program ScriptedTest() { return {ClearTestProgramState, ScriptedTestProgram}; }
inline Program KeyEcho() { return {ClearTestProgramState, KeyEchoProgram}; }
